/*
 * Draws a risk's score, the product of probability and impact, as a number in a coloured ring.
 * setzen() stores both factors and asks for a repaint; paintEvent() works out the score and its
 * band afresh.
 */
#include "ui/board/ScoreBadge.h"

#include "planning/Risikoregister.h"
#include "ui/kit/Kit.h"

#include <QPainter>

namespace kx {

namespace {

Kit::Role bandRolle(Risikoregister::Band band)
{
    switch (band) {
    case Risikoregister::Band::gruen: return Kit::Role::green;
    case Risikoregister::Band::gelb: return Kit::Role::yellow;
    case Risikoregister::Band::rot: return Kit::Role::red;
    }
    // Reached only by a value outside the enum.
    return Kit::Role::secondary;
}

} // namespace

ScoreBadge::ScoreBadge(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(26, 26);
}

void ScoreBadge::setzen(qint64 wahrscheinlichkeit, qint64 auswirkung)
{
    m_w = wahrscheinlichkeit;
    m_a = auswirkung;
    // Factors 2 and 3 give the score 6.
    setToolTip(tr("Wahrscheinlichkeit %1 × Auswirkung %2").arg(m_w).arg(m_a));
    setAccessibleName(tr("Score %1").arg(score()));
    update();
}

void ScoreBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = Kit::colour(bandRolle(Risikoregister::band(score())), palette());
    // Inset by half the 1.5 pen, so the ring's outer edge is not clipped.
    const QRectF kreis = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(Kit::withAlpha(farbe, 0.2));
    painter.setPen(QPen(farbe, 1.5));
    painter.drawEllipse(kreis);
    QFont font = Kit::bold(Kit::font(Kit::Text::caption));
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(score()));
}

} // namespace kx
