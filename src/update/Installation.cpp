/*
 * Works out from an executable's path which program folder it belongs to and whether that folder
 * is the one the install root's link points at. von() builds on programmOrdner() and compares
 * canonical paths; laufende() does the same for the running process. kennung() and startzeit() are
 * independent reads of the package file and of /proc.
 */
#include "update/Installation.h"

#include "base/JsonValue.h"
#include "base/SafePath.h"

#include <QDir>
#include <QFileInfo>

namespace kx {

namespace {

bool haeltPaketDatei(const QString& ordner)
{
    return QFileInfo(QDir(ordner).filePath(Installation::paketDatei)).isFile();
}

} // namespace

QString Installation::programmOrdner(const QString& programmDatei)
{
    const QString binOrdner = QFileInfo(programmDatei).absolutePath();
    const QString eltern = QDir::cleanPath(binOrdner + QStringLiteral("/.."));
    if (haeltPaketDatei(binOrdner))
        return binOrdner;
    if (haeltPaketDatei(eltern))
        return eltern;
    return binOrdner;
}

QString Installation::laufendeDatei()
{
    // From the kernel, so it also works before any application object exists.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString Installation::laufenderProgrammOrdner()
{
    return programmOrdner(laufendeDatei());
}

std::optional<Installation> Installation::von(const QString& programmDatei)
{
    const QString programm = QFileInfo(programmOrdner(programmDatei)).canonicalFilePath();
    // The package file is checked again because programmOrdner() falls back to the executable's
    // folder when neither candidate holds it.
    if (programm.isEmpty() || !haeltPaketDatei(programm))
        return std::nullopt;
    const QString wurzel = QFileInfo(programm).absolutePath();
    const QFileInfo link(QDir(wurzel).filePath(linkName));
    // Both sides are fully resolved, so links along the way do not matter. A program folder that
    // "current" no longer points at gives none, even if it is complete.
    if (!link.isSymLink() || QFileInfo(link.canonicalFilePath()).canonicalFilePath() != programm)
        return std::nullopt;
    return Installation{wurzel, programm};
}

std::optional<Installation> Installation::laufende()
{
    return von(laufendeDatei());
}

std::optional<QString> Installation::kennung(const QString& programmOrdner)
{
    const auto bytes = SafePath::readRegularFile(QDir(programmOrdner).filePath(paketDatei));
    if (!bytes)
        return std::nullopt;
    const auto doc = JsonDocument::parse(QByteArrayView(*bytes));
    if (!doc)
        return std::nullopt;
    return doc->root().member("kennung").toString();
}

std::optional<qint64> Installation::startzeit(qint64 pid)
{
    const auto stat = SafePath::readRegularFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat)
        return std::nullopt;
    // The command name in parentheses may hold blanks; the fields after it
    // start with the state (field 3); the start time is field 22.
    const qsizetype ende = stat->lastIndexOf(')');
    if (ende < 0)
        return std::nullopt;
    // Skipping the parenthesis and the blank puts field 3 at index 0, hence field 22 at index 19.
    // If there are too few fields, value() gives an empty text, the conversion fails and the
    // result is none.
    const QList<QByteArray> felder = stat->mid(ende + 2).simplified().split(' ');
    bool ok = false;
    const qint64 wert = felder.value(19).toLongLong(&ok);
    return ok ? std::optional(wert) : std::nullopt;
}

} // namespace kx
