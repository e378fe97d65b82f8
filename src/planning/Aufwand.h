#pragma once

#include "model/Project.h"

#include <QUuid>

#include <optional>

// Rules of effort that the budget roll-ups and the estimate-against-actual
// evaluation share, so that both read a project's settings the same way.
namespace kx::Aufwand {

// Working hours per person-day: the project's value when above 0, else 8.
double stundenProTag(const Project& projekt);
// Person-days per story point: the project's value when above 0, else 1.
double ptProStoryPoint(const Project& projekt);

// The person a task is counted for: its assignee, else its responsible
// person. Tasks name project participants; a participant linked to a pool
// person stands for that pool person, so that day rates are found and one
// person is one person across projects. Any other id (a pool person's id,
// an external participant, a dangling id) stays as it is.
std::optional<QUuid> personId(const ProjektAufgabe& aufgabe, const Project& projekt);

} // namespace kx::Aufwand
