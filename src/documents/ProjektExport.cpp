/*
 * Writes an exported file into a project's folder and reports the outcome through callbacks.
 * exportData calls schreiben, which asks ordner for the folder, checks the file name and hands the
 * full path to ExportDatei. Id and file name are both checked before the file's path is built, so
 * a refused one writes nothing. The functions share no state.
 */
#include "documents/ProjektExport.h"

#include "base/Isoliert.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "documents/ExportDatei.h"

#include <QCoreApplication>
#include <QDir>

namespace kx::ProjektExport {

namespace {

// One plain name in the export folder: no folder part, no "." or "..", no
// control character, line break or direction control.
bool istDateiName(const QString& name)
{
    // A name that reinerName would change is refused, not cleaned, so the file carries exactly the
    // name the caller passed.
    return SafePath::isSafeComponent(name) && reinerName(name) == name;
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
                const FehlerMelder& fehlerZeile,
                const std::function<void(const QUrl& datei, const FehlerMelder& melden)>& zeigen)
{
    const Ergebnis e = schreiben(projectId, dateiName, inhalt);
    if (!e.ok()) {
        if (fehlerZeile)
            fehlerZeile(QCoreApplication::translate("ProjektExport", "Export fehlgeschlagen: %1").arg(*e.fehler));
        return;
    }
    // Cleared before zeigen runs: zeigen gets the same reporter and may set a message that a later
    // clearing would wipe.
    if (fehlerZeile)
        fehlerZeile(std::nullopt);
    // Without an error line zeigen still gets a callable that does nothing, so it can report
    // without testing for an empty function.
    if (zeigen)
        zeigen(QUrl::fromLocalFile(e.pfad), fehlerZeile ? fehlerZeile : [](const std::optional<QString>&) {});
}

} // namespace kx::ProjektExport
