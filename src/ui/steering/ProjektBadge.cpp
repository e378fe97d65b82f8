/*
 * Sets up a Kapsel with one bold piece of text, whose purple role the fill shares.
 */
#include "ui/steering/ProjektBadge.h"

namespace kx {

ProjektBadge::ProjektBadge(const QString& name, QWidget* parent)
    : Kapsel(parent)
{
    setTeile({{.text = name, .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::purple}});
    setInsets(6, 1);
    setFuellung(Fuellung{Kit::Role::purple, Kit::alpha::chip});
    setAccessibleName(name);
}

} // namespace kx
