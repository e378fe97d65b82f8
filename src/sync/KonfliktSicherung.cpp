/*
 * Saves local state to a new file below konflikte/ and returns either its path or a reason. The
 * public savers build a file name from a prefix and the current second; a project is encoded first
 * and stops there if that fails. The rest happens in sichereDaten(), which makes the folder, looks
 * for a free name and writes through AtomicFile. No call keeps anything in the object, so the
 * folder's content alone decides which names are taken.
 */
#include "sync/KonfliktSicherung.h"

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/SafePath.h"

#include <QDir>
#include <QFileInfo>

namespace kx {

namespace {

QString sekunden()
{
    return QString::number(Clock::now().toSecsSinceEpoch());
}

} // namespace

QString KonfliktSicherung::konfliktDir() const
{
    return QDir(m_datenOrdner).filePath(QStringLiteral("konflikte"));
}

KonfliktSicherung::Ergebnis KonfliktSicherung::sichereDaten(const QByteArray& daten, QString name, AtomicFile::Access zugriff) const
{
    // The name holds an id; the ids are checked before they get here, and
    // this is the last line before one becomes a path.
    if (!SafePath::isSafeComponent(name))
        name = QStringLiteral("konflikt-") + sekunden() + QStringLiteral(".json");
    // mkpath() also succeeds when the folder is already there, so a path that exists after a
    // failure is something else, such as a file.
    if (!QDir().mkpath(konfliktDir())) {
        const QString ort = QDir::toNativeSeparators(konfliktDir());
        return {QString(), QFileInfo::exists(ort) ? tr("%1 ist kein Ordner").arg(ort) : tr("Ordner %1 lässt sich nicht anlegen").arg(ort)};
    }
    const QDir ordner(konfliktDir());
    // Two backups in one second (a conflict, then keep-mine's backup of later
    // edits) must not replace each other.
    QString pfad = ordner.filePath(name);
    const QString stamm = QFileInfo(name).completeBaseName();
    // exists() follows links and is false for a dangling one, hence the second test. With
    // x-100.json taken, the next tries are x-100-2.json and x-100-3.json.
    for (int n = 2; QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink(); ++n)
        pfad = ordner.filePath(stamm + u'-' + QString::number(n) + QStringLiteral(".json"));
    QString grund;
    if (AtomicFile::write(pfad, daten, zugriff, &grund))
        return {pfad, QString()};
    // gelungen() looks at fehler alone, so a failure with an empty reason would pass for a
    // success.
    if (grund.isEmpty())
        grund = tr("Datei nicht geschrieben");
    return {QString(), grund};
}

KonfliktSicherung::Ergebnis KonfliktSicherung::sichereJSON(const QByteArray& json, const QString& praefix) const
{
    return sichereDaten(json, praefix + u'-' + sekunden() + QStringLiteral(".json"));
}

KonfliktSicherung::Ergebnis KonfliktSicherung::sicherePrivat(const QByteArray& json, const QString& praefix) const
{
    return sichereDaten(json, praefix + u'-' + sekunden() + QStringLiteral(".json"), AtomicFile::Access::owner);
}

KonfliktSicherung::Ergebnis KonfliktSicherung::sichereProjekt(const Project& project) const
{
    QString grund;
    const std::optional<QByteArray> text = encodeJson(project, &grund);
    if (!text)
        return {QString(), grund.isEmpty() ? tr("Projekt nicht kodierbar") : grund};
    return sichereDaten(*text, QStringLiteral("projekt-") + project.id + u'-' + sekunden() + QStringLiteral(".json"));
}

} // namespace kx
