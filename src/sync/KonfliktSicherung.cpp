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

QString KonfliktSicherung::sichereDaten(const QByteArray& daten, QString name, QString* fehler, AtomicFile::Access zugriff) const
{
    // The name holds an id; the ids are checked before they get here, and
    // this is the last line before one becomes a path.
    if (!SafePath::isSafeComponent(name))
        name = QStringLiteral("konflikt-") + sekunden() + QStringLiteral(".json");
    QDir().mkpath(konfliktDir());
    const QDir ordner(konfliktDir());
    // Two backups in one second (a conflict, then keep-mine's backup of later
    // edits) must not replace each other.
    QString pfad = ordner.filePath(name);
    const QString stamm = QFileInfo(name).completeBaseName();
    for (int n = 2; QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink(); ++n)
        pfad = ordner.filePath(stamm + u'-' + QString::number(n) + QStringLiteral(".json"));
    QString grund;
    if (!AtomicFile::write(pfad, daten, zugriff, &grund) && grund.isEmpty())
        grund = QStringLiteral("Datei nicht geschrieben");
    if (fehler)
        *fehler = grund;
    return pfad;
}

QString KonfliktSicherung::sichereJSON(const QByteArray& json, const QString& praefix, QString* fehler) const
{
    return sichereDaten(json, praefix + u'-' + sekunden() + QStringLiteral(".json"), fehler);
}

QString KonfliktSicherung::sicherePrivat(const QByteArray& json, const QString& praefix, QString* fehler) const
{
    return sichereDaten(json, praefix + u'-' + sekunden() + QStringLiteral(".json"), fehler, AtomicFile::Access::owner);
}

QString KonfliktSicherung::sichereProjekt(const Project& project, QString* fehler) const
{
    QString grund;
    const std::optional<QByteArray> text = encodeJson(project, &grund);
    const QString pfad = sichereDaten(text.value_or(QByteArray()),
                                      QStringLiteral("projekt-") + project.id + u'-' + sekunden() + QStringLiteral(".json"), fehler);
    if (!text && fehler)
        *fehler = grund;
    return pfad;
}

} // namespace kx
