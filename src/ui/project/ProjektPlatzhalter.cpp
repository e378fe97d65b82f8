/*
 * Builds a card with a symbol and a name in its top row, a fixed note below and a button row at
 * the bottom, and paints its own rounded background. The button row holds nothing but a stretch at
 * first; callers fill it through aktionen().
 */
#include "ui/project/ProjektPlatzhalter.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

ProjektPlatzhalter::ProjektPlatzhalter(const QString& symbol, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_aktionen(new QHBoxLayout)
{
    setAccessibleName(name);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::panel));
    spalte->setSpacing(Kit::space::small);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    auto* icon = new QLabel;
    // Colour and pixel ratio are read once, at construction, and are then fixed in the pixmap.
    icon->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(13), Kit::colour(Kit::Role::secondary, palette()),
                                 devicePixelRatioF()));
    auto* titel = Kit::textLabel(name, Kit::Text::callout, this);
    titel->setFont(Kit::bold(titel->font()));
    kopf->addWidget(icon);
    kopf->addWidget(titel, 1);
    spalte->addLayout(kopf);
    auto* hinweis = Kit::textLabel(tr("Diese Ansicht folgt in einer späteren Version."), Kit::Text::caption, this);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    spalte->addWidget(hinweis);
    m_aktionen->setSpacing(Kit::space::medium);
    // With the stretch in first place, buttons added later with addWidget() gather at the far end
    // of the row.
    m_aktionen->addStretch(1);
    spalte->addLayout(m_aktionen);
}

void ProjektPlatzhalter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::card, Kit::radius::card);
    // The colour is taken from the palette on each paint, so the card follows a palette change.
    painter.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::cardFill));
}

} // namespace kx
