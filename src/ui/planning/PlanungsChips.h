#pragma once

#include "planning/Arbeitspool.h"
#include "planning/SkillEngpass.h"
#include "ui/kit/Kit.h"

#include <QString>

#include <vector>

class QWidget;

namespace kx::PlanungsChips {

// One chip of the gate and bottleneck lists: a dot in the colour, the label beside it.
struct Chip {
    QString text;
    Kit::Role farbe = Kit::Role::gray;

    bool operator==(const Chip&) const = default;
};

// "Gate · 12 AT · 7.5 PT offen (3× ohne Aufwand)"; plain text, a point as decimal separator.
QString gateText(const Arbeitspool::GateKritikalitaet& gate);
Kit::Role farbe(Arbeitspool::Ampel ampel);
std::vector<Chip> gateChips(const std::vector<Arbeitspool::GateKritikalitaet>& gates);

// Shown are skills nobody holds, and skills whose demand reaches their capacity.
bool zeigen(const Arbeitspool::SkillEngpass& engpass);
std::vector<Chip> engpassChips(const std::vector<Arbeitspool::SkillEngpass>& engpaesse);

// One chip as a capsule at its own width, shortened with "…" in a narrow column.
QWidget* kapsel(const Chip& chip);
// Shows another chip in a capsule made by kapsel().
void setzen(QWidget* kapsel, const Chip& chip);

} // namespace kx::PlanungsChips
