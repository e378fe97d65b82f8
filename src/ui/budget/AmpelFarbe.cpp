/*
 * Turns the two kinds of light into colour roles, leaving the actual colour to Kit, and prints a
 * deviation as a signed percentage.
 */
#include "ui/budget/AmpelFarbe.h"

#include "base/ZahlText.h"


namespace kx {

Kit::Role AmpelFarbe::rolle(Budget::Ampel ampel)
{
    switch (ampel) {
    case Budget::Ampel::keinBudget: return Kit::Role::secondary;
    case Budget::Ampel::imRahmen: return Kit::Role::green;
    case Budget::Ampel::eng: return Kit::Role::orange;
    case Budget::Ampel::ueberzogen: return Kit::Role::red;
    }
    // Reached only by a value outside the enumerators above; it gets the neutral colour instead of
    // signalling a state.
    return Kit::Role::secondary;
}

Kit::Role AmpelFarbe::rolle(Bewertung::Ampel ampel)
{
    switch (ampel) {
    case Bewertung::Ampel::positiv: return Kit::Role::green;
    case Bewertung::Ampel::knapp: return Kit::Role::orange;
    case Bewertung::Ampel::negativ: return Kit::Role::red;
    case Bewertung::Ampel::offen: return Kit::Role::secondary;
    }
    return Kit::Role::secondary;
}

QString AmpelFarbe::abweichung(double anteil)
{
    return ZahlText::dateiMitVorzeichen(anteil * 100.0, 0) + QStringLiteral(" %");
}

} // namespace kx
