/*
 * Sets up two clickable kinds of Kapsel from a list of parts, drawn in the order they are pushed.
 * AktionsChip fixes its parts once in the constructor, while AuswahlKapsel rebuilds them in
 * setText whenever the choice changes.
 */
#include "ui/kit/AktionsChip.h"

namespace kx {

AktionsChip::AktionsChip(const QString& titel, const QString& icon, Kit::Role tint, bool chevron, QWidget* parent)
    : Kapsel(parent)
{
    std::vector<Teil> teile{
        {.symbol = icon, .symbolPoints = 10, .role = tint},
        {.text = titel, .style = Kit::Text::caption, .role = tint},
    };
    if (chevron)
        teile.push_back({.symbol = QStringLiteral("chevron.down"), .symbolPoints = 8, .role = tint});
    setTeile(std::move(teile));
    setAbstand(Kit::space::small);
    setInsets(9, 4);
    setFuellung(Fuellung{tint, Kit::alpha::chip});
    setInteraktiv(true);
    setToolTip(titel);
}

AuswahlKapsel::AuswahlKapsel(const QString& text, Kit::Role tint, const QString& symbol, QWidget* parent)
    : Kapsel(parent)
    , m_tint(tint)
{
    setAbstand(Kit::space::small);
    setInsets(8, 3);
    setFuellung(Fuellung{Kit::Role::quaternary, Kit::alpha::choiceFill});
    setEckenRadius(Kit::radius::choice);
    setInteraktiv(true);
    // Comes through the same path as later changes and needs m_tint, which the initializer list
    // has already set.
    setText(text, symbol);
}

void AuswahlKapsel::setText(const QString& text, const QString& symbol)
{
    std::vector<Teil> teile;
    // An empty symbol adds no part, so the capsule then has two parts, text and chevron, instead
    // of three.
    if (!symbol.isEmpty())
        teile.push_back({.symbol = symbol, .symbolPoints = 10, .role = m_tint});
    teile.push_back({.text = text, .style = Kit::Text::caption, .role = m_tint});
    teile.push_back({.symbol = QStringLiteral("chevron.up.chevron.down"), .symbolPoints = 8, .role = Kit::Role::secondary});
    setTeile(std::move(teile));
}

} // namespace kx
