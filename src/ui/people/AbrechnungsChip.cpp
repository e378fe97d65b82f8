/*
 * Sets text, text colour, fill and accessible name of the chip in one call, so the four agree.
 */
#include "ui/people/AbrechnungsChip.h"

#include <algorithm>

namespace kx {

AbrechnungsChip::AbrechnungsChip(bool interaktiv, QWidget* parent)
    : Kapsel(parent)
{
    setInteraktiv(interaktiv);
    setFakturierbar(true);
}

int AbrechnungsChip::breiteste()
{
    // The probe starts as billable, so its first hint belongs to "fakturierbar"; hints of 80 and
    // 50 would give 80.
    AbrechnungsChip probe(false);
    const int fakturierbar = probe.sizeHint().width();
    probe.setFakturierbar(false);
    return std::max(fakturierbar, probe.sizeHint().width());
}

void AbrechnungsChip::setFakturierbar(bool fakturierbar)
{
    m_fakturierbar = fakturierbar;
    const Kit::Role role = fakturierbar ? Kit::Role::green : Kit::Role::secondary;
    setTeile({{.text = fakturierbar ? tr("fakturierbar") : tr("intern"), .style = Kit::Text::caption, .role = role}});
    setFuellung(Fuellung{.role = role, .alpha = 0.15});
    setAccessibleName(sichtbarerText());
}

} // namespace kx
