#pragma once

#include "model/Project.h"

#include <QUuid>

#include <functional>

namespace kx {

// The edits the Board, the sprint tabs and the work pool make to a stored
// project, each applied inside the store's one change path. An edit of a
// gate, risk or sprint that is no longer there changes nothing.
namespace ProjektPlanung {

// A status set by hand on a row or card: no comment, source "manuell".
void statusSetzen(Project& projekt, const QUuid& aufgabeId, ProjektAufgabe::Status status);


// Removes every risk with the id (copied data may hold it twice).
void risikoEntfernen(Project& projekt, const QUuid& risikoId);

// Appends a context entry to a task; false when the task is gone.
bool kontextAnhaengen(Project& projekt, const QUuid& aufgabeId, const KontextRef& eintrag);

// A report on a task made by hand. Done puts it up for acceptance; a delay
// with a remaining effort sets that effort and starts a task still planned
// or in the pool; a topic is only recorded. A new dependency is added once,
// never on the task itself. False, with nothing changed, when the task is gone.
bool melden(Project& projekt, const QUuid& aufgabeId, Rueckmeldung::Typ typ, const QString& text,
            const std::optional<double>& restaufwand, const std::optional<QUuid>& neueAbhaengigkeit);

} // namespace ProjektPlanung
} // namespace kx
