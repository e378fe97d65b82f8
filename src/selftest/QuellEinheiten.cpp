/*
 * Reads a folder tree of C++ sources into units of header and source file. The paths are first
 * collected in a map keyed by the path without extension, which pairs the files and sorts the
 * units by name; only then are the texts read.
 */
#include "selftest/QuellEinheiten.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <map>

namespace kx {

QString QuellEinheit::text() const
{
    QString alles;
    for (const QuellDatei& d : dateien) {
        // Tests the text gathered so far, so an empty first file leaves no line feed at the start.
        if (!alles.isEmpty())
            alles += u'\n';
        alles += d.text;
    }
    return alles;
}

namespace QuellEinheiten {

namespace {

std::optional<QString> utf8(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = datei.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Checked after the conversion above, which is what sets the error state.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<std::vector<QuellEinheit>> lesen(const QString& ordner)
{
    const QFileInfo wurzel(ordner);
    if (!wurzel.isDir() || !wurzel.isReadable() || !QDir(ordner).exists())
        return std::nullopt;
    const QDir basis(wurzel.absoluteFilePath());
    std::map<QString, QStringList> pfade; // unit name → relative paths
    for (QDirIterator it(basis.path(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories); it.hasNext();) {
        const QString pfad = basis.relativeFilePath(it.next());
        if (pfad.endsWith(QLatin1String(".h")))
            pfade[pfad.chopped(2)].prepend(pfad);
        else if (pfad.endsWith(QLatin1String(".cpp")))
            pfade[pfad.chopped(4)].append(pfad);
    }
    std::vector<QuellEinheit> einheiten;
    for (const auto& [name, liste] : pfade) {
        QuellEinheit e{.name = name, .dateien = {}};
        for (const QString& pfad : liste)
            if (auto text = utf8(basis.filePath(pfad)))
                e.dateien.push_back({pfad, std::move(*text)});
        // A unit with no readable file is dropped, so each unit returned has at least one.
        if (!e.dateien.empty())
            einheiten.push_back(std::move(e));
    }
    return einheiten;
}

QString spalte(const QString& name)
{
    return name.size() <= 26 ? name.leftJustified(26) : name + u' ';
}

} // namespace QuellEinheiten
} // namespace kx
