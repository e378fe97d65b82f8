/*
 * Builds small styled widgets for icons, texts and capsules, with fonts and colours resolved
 * through Kit; the given parent owns the result, otherwise the caller does.
 */
#include "ui/team/TeamTeile.h"

#include "ui/kit/Kapsel.h"
#include "ui/kit/SymbolIcon.h"

#include <QLabel>

namespace kx::TeamTeile {

QLabel* symbol(const QString& name, qreal points, Kit::Role role, qreal alpha, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const int pixels = Kit::symbolPixels(points);
    // Rendered once, with the palette and pixel ratio the label has at this moment.
    label->setPixmap(symbolPixmap(name, pixels, Kit::withAlpha(Kit::colour(role, label->palette()), alpha),
                                 label->devicePixelRatioF()));
    label->setFixedSize(pixels, pixels);
    return label;
}

QLabel* text(const QString& text, Kit::Text style, Kit::Role role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // A name that contains markup characters is shown as typed instead of being parsed as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Kit::font(style, label->font()));
    Kit::setTextRole(label, role);
    return label;
}

Kapsel* kapsel(const QString& text, Kit::Role textRole, Kit::Role fuellung, qreal alpha, QWidget* parent)
{
    auto* k = new Kapsel(parent);
    k->setTeile({{.symbol = {}, .text = text, .style = Kit::Text::caption2, .bold = false, .symbolPoints = 9,
                  .role = textRole, .alpha = 1.0}});
    k->setFuellung(Kapsel::Fuellung{.role = fuellung, .alpha = alpha});
    k->setInsets(6, 2);
    return k;
}

} // namespace kx::TeamTeile
