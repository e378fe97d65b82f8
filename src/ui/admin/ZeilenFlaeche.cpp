/*
 * Fills its whole area with a rounded rectangle behind its child widgets, reading the colour from
 * the palette at each paint, so a changed palette shows with the next repaint.
 */
#include "ui/admin/ZeilenFlaeche.h"

#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

ZeilenFlaeche::ZeilenFlaeche(qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
}

void ZeilenFlaeche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.4));
}

} // namespace kx
