#pragma once

#include <QString>

// The sprint tab and the Kanban board over one project with 2 000 tasks in
// 20 sprints, beside the bare ProjectStore change of the same edit.
namespace kx::bench::sprints {

// Built and painted; a keystroke in a sprint name until repainted.
int sprintTab(int runs);
// Built and painted; a status change through a card's capsule until repainted.
int kanbanTab(int runs);
// Both tabs on the big project and on a small one at 1600x1000 and 1024x700.
int bilder(const QString& ordner);

} // namespace kx::bench::sprints
