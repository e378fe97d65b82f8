#pragma once

#include "planning/Bewertung.h"
#include "planning/Budget.h"
#include "ui/kit/Kit.h"

#include <QString>

// The colours of the budget light and of the estimate-against-actual light,
// and the signed deviation the evaluation views print.
namespace kx::AmpelFarbe {

Kit::Role rolle(Budget::Ampel ampel);
Kit::Role rolle(Bewertung::Ampel ampel);

// A deviation times 100, always signed: "+25 %", "-100 %".
QString abweichung(double anteil);

} // namespace kx::AmpelFarbe
