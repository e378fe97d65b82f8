#include "documents/ProjektExport.h"

#include "base/Isoliert.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "documents/ExportDatei.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace kx::ProjektExport {

namespace {

// One plain name in the export folder: no folder part, no "." or "..", no
// control character or line break.
bool istDateiName(const QString& name)
{
    if (!SafePath::isSafeComponent(name))
        return false;
    return std::ranges::none_of(name, [](QChar c) {
        const auto art = c.category();
        return art == QChar::Other_Control || art == QChar::Separator_Line || art == QChar::Separator_Paragraph;
    });
}

} // namespace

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
        return {{}, QCoreApplication::translate("ProjektExport", "Die Projekt-ID „%1“ taugt nicht als Ordnername.").arg(isoliert(projectId))};
    if (!istDateiName(dateiName))
        return {{}, QCoreApplication::translate("ProjektExport", "Der Dateiname „%1“ ist nicht zulässig.").arg(isoliert(dateiName))};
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
    if (fehlerZeile)
        fehlerZeile(std::nullopt);
    if (zeigen)
        zeigen(QUrl::fromLocalFile(e.pfad));
}

} // namespace kx::ProjektExport
