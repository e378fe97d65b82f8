/*
 * Builds a section heading as a symbol and a text in one row, both measured from the same bold
 * title font.
 */
#include "ui/project/Abschnittstitel.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kx {

Abschnittstitel::Abschnittstitel(const QString& symbol, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    const QFont schrift = Kit::bold(Kit::font(Kit::Text::title3));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins({});
    zeile->setSpacing(Kit::space::row);
    auto* icon = new QLabel;
    // The symbol is as high as one line of the heading's font, and its pixmap is rendered once,
    // with the palette and pixel ratio found at construction.
    icon->setPixmap(symbolPixmap(symbol, QFontMetrics(schrift).height(), Kit::colour(Kit::Role::primary, palette()),
                                 devicePixelRatioF()));
    auto* label = Kit::textLabel(text, Kit::Text::title3, this);
    label->setFont(schrift);
    zeile->addWidget(icon);
    zeile->addWidget(label, 1);
}

} // namespace kx
