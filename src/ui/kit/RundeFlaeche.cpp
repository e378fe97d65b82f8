#include "ui/kit/RundeFlaeche.h"

#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

RundeFlaeche::RundeFlaeche(qreal deckkraft, QWidget* parent)
    : RundeFlaeche(deckkraft, Kit::radius::row, parent)
{
}

RundeFlaeche::RundeFlaeche(qreal deckkraft, qreal radius, QWidget* parent)
    : QWidget(parent), m_deckkraft(deckkraft), m_radius(radius)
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
    painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), m_deckkraft));
}

} // namespace kx
