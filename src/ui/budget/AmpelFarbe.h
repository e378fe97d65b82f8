#pragma once

#include "planning/Bewertung.h"
#include "planning/Budget.h"
#include "ui/kit/Kit.h"

#include <QString>

// The colours of the budget light and of the estimate-against-actual light,
// and the fixed-point figures the budget and evaluation views print.
namespace kx::AmpelFarbe {

Kit::Role rolle(Budget::Ampel ampel);
Kit::Role rolle(Bewertung::Ampel ampel);

// "12.5 PT", always with a point.
QString pt(double wert);
// A share times 100: "67 %".
QString prozent(double anteil);
// A deviation times 100, always signed: "+25 %", "-100 %".
QString abweichung(double anteil);

} // namespace kx::AmpelFarbe
