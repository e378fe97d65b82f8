#pragma once

#include "model/Project.h"
#include "model/Session.h"

#include <QString>

#include <optional>
#include <vector>

// Word minutes written before the document register existed: found in the
// meeting folders of a project's meetings and filed into the project.
namespace kx::Nachtrag {

struct Kandidat {
    QString datei;   // the minutes file on this computer
    QString anzeige; // "2026-03-02 Protokoll — Titel.docx", later the document's name
    QString sitzung; // the meeting's title as it is
    qint64 groesse = 0;
    QString sessionId;
    QString text; // the analysis summary, empty without one

    bool operator==(const Kandidat&) const = default;
};

// The project's meetings whose protokoll.docx exists as a non-empty regular
// file and has no minutes document yet, newest display name first. Meeting
// ids that would leave the recordings folder are skipped.
std::vector<Kandidat> kandidaten(const Project& projekt, const std::vector<Session>& sessions);

// Files one candidate as an embedded minutes document: in place of an
// earlier one of the meeting, else at the front; into the minutes target
// when there is one. The German reason when the file cannot be taken.
std::optional<QString> ablegen(Project& projekt, const Kandidat& kandidat);

} // namespace kx::Nachtrag
