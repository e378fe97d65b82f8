#pragma once

#include "model/Project.h"

#include "model/Person.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// Rules of effort that the budget roll-ups and the estimate-against-actual
// evaluation share, so that both read a project's settings the same way.
namespace kx::Aufwand {

// The remaining effort of a task in its project, bookings counted at the
// project's hours per day (ProjektAufgabe::effektiverRestaufwandPT): every
// screen and every planning computation reads it here.
std::optional<double> restaufwandPT(const ProjektAufgabe& aufgabe, const Project& projekt);
// The remaining effort as a row writes it; empty when there is none or it is 0.
QString restText(const ProjektAufgabe& aufgabe, const Project& projekt);

// The person a task is counted for: its assignee, else its responsible
// person. Tasks name project participants; a participant linked to a pool
// person stands for that pool person, so that day rates are found and one
// person is one person across projects. Any other id (a pool person's id,
// an external participant, a dangling id) stays as it is.
std::optional<QUuid> personId(const ProjektAufgabe& aufgabe, const Project& projekt);

// Names of the ids that personId() gives: a pool person's name (the first
// person with the id, even with an empty name), else the name of the first
// participant with the id in any of the projects (an external participant).
// A dangling id has no entry.
QHash<QUuid, QString> personNamen(const std::vector<const Project*>& projekte, const std::vector<Person>& personen);

} // namespace kx::Aufwand
