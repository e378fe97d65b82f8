/*
 * Paints a rounded rectangle over the whole widget in a role's colour at a given opacity. The
 * shorter constructors delegate to the last one, filling in the role and the radius.
 */
#include "ui/kit/RundeFlaeche.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

RundeFlaeche::RundeFlaeche(qreal deckkraft, QWidget* parent)
    : RundeFlaeche(deckkraft, Kit::radius::row, parent)
{
}

RundeFlaeche::RundeFlaeche(qreal deckkraft, qreal radius, QWidget* parent)
    : RundeFlaeche(Kit::Role::quaternary, deckkraft, radius, parent)
{
}

RundeFlaeche::RundeFlaeche(Kit::Role rolle, qreal deckkraft, qreal radius, QWidget* parent)
    : QWidget(parent), m_rolle(rolle), m_deckkraft(deckkraft), m_radius(radius)
{
}

void RundeFlaeche::setDeckkraft(qreal deckkraft)
{
    if (m_deckkraft == deckkraft)
        return;
    m_deckkraft = deckkraft;
    update();
}

void RundeFlaeche::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The colour is looked up at each paint, so a changed palette takes effect with the next
    // repaint.
    painter.fillPath(box, Kit::withAlpha(Kit::colour(m_rolle, palette()), m_deckkraft));
}

} // namespace kx
