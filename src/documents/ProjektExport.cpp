#include "documents/ProjektExport.h"

#include "base/Paths.h"
#include "base/SafePath.h"
#include "documents/ExportDatei.h"

#include <QCoreApplication>
#include <QDir>

namespace kx::ProjektExport {

QString ordner(const QString& projectId)
{
    if (!SafePath::isSafeComponent(projectId))
        return {};
    return SafePath::childPath(Paths::dataFolder(), QStringLiteral("project-exports/") + projectId);
}

Ergebnis schreiben(const QString& projectId, const QString& dateiName, const QByteArray& inhalt)
{
    const QString dir = ordner(projectId);
    if (dir.isEmpty())
        return {{}, QCoreApplication::translate("ProjektExport", "Die Projekt-ID „%1“ taugt nicht als Ordnername.").arg(projectId)};
    if (!SafePath::isSafeComponent(dateiName))
        return {{}, QCoreApplication::translate("ProjektExport", "Der Dateiname „%1“ ist nicht zulässig.").arg(dateiName)};
    const QString pfad = QDir(dir).filePath(dateiName);
    if (std::optional<QString> fehler = ExportDatei::schreiben(pfad, inhalt))
        return {pfad, std::move(fehler)};
    return {pfad, std::nullopt};
}

void exportData(const QString& projectId, const QString& dateiName, const QByteArray& inhalt,
                const std::function<void(const std::optional<QString>&)>& fehlerZeile,
                const std::function<void(const QUrl&)>& zeigen)
{
    const Ergebnis e = schreiben(projectId, dateiName, inhalt);
    if (!e.ok()) {
        if (fehlerZeile)
            fehlerZeile(QCoreApplication::translate("ProjektExport", "Export fehlgeschlagen: %1").arg(*e.fehler));
        return;
    }
    if (zeigen)
        zeigen(QUrl::fromLocalFile(e.pfad));
}

} // namespace kx::ProjektExport
