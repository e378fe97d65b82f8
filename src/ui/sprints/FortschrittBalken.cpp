/*
 * Draws a rounded track and over it a green fill whose width is worked out anew at each paint, so
 * a resize needs no new share. setAnteil() asks for a repaint only when the value differs.
 */
#include "ui/sprints/FortschrittBalken.h"

#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kx {

FortschrittBalken::FortschrittBalken(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FortschrittBalken::setAnteil(double anteil)
{
    if (anteil == m_anteil)
        return;
    m_anteil = anteil;
    update();
}

int FortschrittBalken::fuellBreite() const
{
    // At a width of 200 a share of 0.25 gives 50 pixels; 0.01 gives 2 and is raised to 3.
    return std::max(3, int(std::lround(m_anteil * width())));
}

QSize FortschrittBalken::sizeHint() const
{
    return {100, 6};
}

void FortschrittBalken::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = height() / 2.0;
    QPainterPath spur;
    spur.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(spur, Kit::colour(Kit::Role::quaternary, palette()));
    QPainterPath voll;
    voll.addRoundedRect(QRectF(0, 0, fuellBreite(), height()), r, r);
    painter.fillPath(voll, Kit::colour(Kit::Role::green, palette()));
}

} // namespace kx
