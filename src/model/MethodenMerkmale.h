#pragma once

#include <QString>

namespace kx {

enum class Projektmethode; // model/Project.h

// Symbol name of a method, shown beside its label (uiLabel) in pickers and cards.
QString icon(Projektmethode methode);

// The planning features a method switches on. Gates that already exist stay
// visible whatever the method (Project::zeigtGates); these say only what the
// method itself offers.
bool mitSprints(Projektmethode methode);    // scrum, hybrid
bool gatesAnlegbar(Projektmethode methode); // wasserfall, hybrid
bool mitWipLimits(Projektmethode methode);  // kanban

} // namespace kx
