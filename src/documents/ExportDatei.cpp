/*
 * Writes the bytes of an export in two steps, first the folder and then the file through
 * AtomicFile, and turns a failure of either into one translated sentence.
 */
#include "documents/ExportDatei.h"

#include "base/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kx::ExportDatei {

namespace {

QString fehler(const QString& pfad, const QString& grund)
{
    // Both values go into a single arg() call, so a "%2" within a file name is not taken for a
    // placeholder.
    return QCoreApplication::translate("ExportDatei", "„%1“ konnte nicht geschrieben werden: %2.")
        .arg(QFileInfo(pfad).fileName(), grund);
}

} // namespace

std::optional<QString> schreiben(const QString& pfad, const QByteArray& inhalt)
{
    const QString ordner = QFileInfo(pfad).absolutePath();
    if (!QDir().mkpath(ordner))
        return fehler(pfad, QCoreApplication::translate("ExportDatei", "der Ordner „%1“ lässt sich nicht anlegen").arg(ordner));
    QString grund;
    if (!AtomicFile::write(pfad, inhalt, AtomicFile::Access::standard, &grund))
        return fehler(pfad, grund);
    return std::nullopt;
}

} // namespace kx::ExportDatei
