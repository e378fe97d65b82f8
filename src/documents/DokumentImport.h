#pragma once

#include "base/Date.h"
#include "model/Project.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

// Files becoming documents of a project, in two steps: reading the texts
// (slow, safe on any thread, touches no record) and applying them to the
// project as it is when reading has ended.
namespace kx::DokumentImport {

struct GelesenerText {
    QString pfad;
    std::optional<QString> text; // none: nothing readable (folder, FIFO, device, damaged, blank)

    bool operator==(const GelesenerText&) const = default;
};

// The text of each file in the given order. Only regular files are opened;
// anything else gives no text. Runs off the UI thread.
std::vector<GelesenerText> lesen(const QStringList& pfade);

// Applies read texts: a file whose full path is already the original path
// of a document renews that document's text and date (and its folder, when
// a target folder is given); any other becomes a new attachment filed in
// the target folder or, without one, in the project's filing place for
// attachments. Answers the names of the files left out, in order.
QStringList uebernehmen(Project& projekt, const std::vector<GelesenerText>& texte, const std::optional<QUuid>& ordner,
                        const Date& jetzt);

} // namespace kx::DokumentImport
