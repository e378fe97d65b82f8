#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kx {

// The project screen's one export routine: a file into
// project-exports/<project id>/ in the data folder, replacing a file of the
// same name atomically, without a dialog. The project id arrives through
// the sync, so it becomes a folder name only when it is one safe path
// component; the file name must be one plain name in that folder.
namespace ProjektExport {

struct Ergebnis {
    QString pfad;                 // the file written
    std::optional<QString> fehler; // a German reason; the file is then untouched

    bool ok() const { return !fehler; }
};

// The project's export folder; empty when the id is no safe folder name.
QString ordner(const QString& projectId);

// Writes the file; nothing is shown.
Ergebnis schreiben(const QString& projectId, const QString& dateiName, const QByteArray& inhalt);

using FehlerMelder = std::function<void(const std::optional<QString>& text)>;

// The export as the project screen does it: the file is written, then shown
// selected in the file manager through `zeigen`. A failure goes to the
// screen's error line as "Export fehlgeschlagen: " and the German reason,
// and nothing is shown; a success clears that line, where a file manager
// that shows nothing names itself later.
void exportData(const QString& projectId, const QString& dateiName, const QByteArray& inhalt, const FehlerMelder& fehlerZeile,
                const std::function<void(const QUrl& datei, const FehlerMelder& melden)>& zeigen);

} // namespace ProjektExport
} // namespace kx
