#include "stores/StoreFile.h"

#include "base/Clock.h"
#include "base/SafePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

#include <unistd.h>

namespace kx {

namespace {

QString stem(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".json")) ? fileName.chopped(5) : fileName;
}

QString inDirectory(const StoreFileSpec& layout, const QString& name)
{
    return QDir(layout.directory).filePath(name);
}

QString backupName(const StoreFileSpec& layout)
{
    return stem(layout.fileName) + QLatin1String(".bak.json");
}

// The backup is a second name for the current file. The writer never
// changes a file in place but puts a new one in its place, so the backup
// keeps the previous content; a copy is made only where the file system
// has no hard links. The new backup takes the old one's place in one step,
// so a crash never leaves the backup missing or half copied.
void makeBackup(const QString& file, const QString& backup)
{
    const QString next = backup + QLatin1String(".neu");
    QFile::remove(next);
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(next).constData()) != 0
        && !QFile::copy(file, next))
        return;
    if (::rename(QFile::encodeName(next).constData(), QFile::encodeName(backup).constData()) != 0)
        QFile::remove(next);
}

QByteArray joined(const JsonPieces& pieces)
{
    if (pieces.size() == 1)
        return pieces.front();
    QByteArray all;
    for (const auto& piece : pieces)
        all += piece;
    return all;
}

bool writeAtomically(const QString& path, const JsonPieces& pieces, bool privateFile, QString* error)
{
    if (privateFile)
        return SafePath::writePrivateFileAtomically(path, joined(pieces), error);
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly);
    for (auto piece = pieces.begin(); ok && piece != pieces.end(); ++piece)
        ok = out.write(*piece) == piece->size();
    if (!ok || !out.commit()) {
        *error = out.errorString();
        out.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

StoreFile::StoreFile(StoreFileSpec layout)
    : m_spec(std::move(layout))
{
}

StoreFile::~StoreFile()
{
    m_preparing.waitForFinished();
}

QString StoreFile::path() const
{
    return inDirectory(m_spec, m_spec.fileName);
}

QString StoreFile::backupPath() const
{
    return inDirectory(m_spec, backupName(m_spec));
}

std::optional<QByteArray> StoreFile::readBytes(const StoreFileSpec& layout, std::optional<QString>& ladeFehler)
{
    const QString file = inDirectory(layout, layout.fileName);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    auto bytes = SafePath::readRegularFile(file);
    if (!bytes) {
        if (layout.lockOnFailure)
            ladeFehler = layout.unreadableText;
        return std::nullopt;
    }
    if (bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QString> StoreFile::keepDamaged(const StoreFileSpec& layout)
{
    // Kept aside even where no lock follows, so the next write cannot take
    // what the damaged file still holds.
    const QString copy = stem(layout.fileName) + QLatin1String(".beschaedigt-")
        + QString::number(Clock::now().toSecsSinceEpoch()) + QLatin1String(".json");
    copyAside(layout, inDirectory(layout, copy)); // a failed copy is still named below
    if (layout.lockOnFailure)
        return layout.damagedText.arg(copy);
    return std::nullopt;
}

void StoreFile::copyAside(const StoreFileSpec& layout, const QString& target)
{
    const QString file = inDirectory(layout, layout.fileName);
    if (!layout.privateFile) {
        QFile::copy(file, target);
        return;
    }
    QFile source(file);
    if (source.open(QIODevice::ReadOnly))
        SafePath::writePrivateFileAtomically(target, source.readAll());
}

QString StoreFile::saveFailureText(const StoreFileSpec& layout, const QString& reason)
{
    return QCoreApplication::translate("StoreFile",
                                       "%1 konnte nicht gespeichert werden (%2). Die Änderungen sind nur im Speicher; "
                                       "das nächste Speichern versucht es erneut.")
        .arg(layout.fileName, reason);
}

bool StoreFile::writeFile(const StoreFileSpec& layout, const JsonPieces& pieces, QString* error)
{
    QDir().mkpath(layout.directory);
    const QString file = inDirectory(layout, layout.fileName);
    if (layout.backup && QFileInfo::exists(file))
        makeBackup(file, inDirectory(layout, backupName(layout)));
    return writeAtomically(file, pieces, layout.privateFile, error);
}

QString StoreFile::writeStoreFile(const StoreFileSpec& layout, const JsonPieces& pieces)
{
    QString error;
    if (!writeFile(layout, pieces, &error))
        return saveFailureText(layout, error);
    return {};
}

} // namespace kx
