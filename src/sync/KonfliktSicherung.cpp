#include "sync/KonfliktSicherung.h"

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/SafePath.h"

#include <QDir>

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

QString KonfliktSicherung::sichereDaten(const QByteArray& daten, QString name) const
{
    // The name holds an id; the ids are checked before they get here, and
    // this is the last line before one becomes a path.
    if (!SafePath::isSafeComponent(name))
        name = QStringLiteral("konflikt-") + sekunden() + QStringLiteral(".json");
    QDir().mkpath(konfliktDir());
    const QString pfad = QDir(konfliktDir()).filePath(name);
    AtomicFile::write(pfad, daten, AtomicFile::Access::standard);
    return pfad;
}

QString KonfliktSicherung::sichereJSON(const QByteArray& json, const QString& praefix) const
{
    return sichereDaten(json, praefix + u'-' + sekunden() + QStringLiteral(".json"));
}

QString KonfliktSicherung::sichereProjekt(const Project& project) const
{
    return sichereDaten(encodeJson(project).value_or(QByteArray()),
                        QStringLiteral("projekt-") + project.id + u'-' + sekunden() + QStringLiteral(".json"));
}

} // namespace kx
