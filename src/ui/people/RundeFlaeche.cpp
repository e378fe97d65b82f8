/*
 * Paints a widget's whole rectangle as a rounded panel in the quaternary colour, at an opacity
 * that can be changed later.
 */
#include "ui/people/RundeFlaeche.h"

#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

RundeFlaeche::RundeFlaeche(qreal deckkraft, QWidget* parent)
    : QWidget(parent), m_deckkraft(deckkraft)
{
}

void RundeFlaeche::setDeckkraft(qreal deckkraft)
{
    // An equal value returns before update(), so setting it again costs no repaint.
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
    box.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), m_deckkraft));
}

} // namespace kx
