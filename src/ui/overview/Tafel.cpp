/*
 * Paints a tinted rounded block and turns a left click or a key press into the one signal
 * geklickt(). The mouse path spans two events, joined by m_gedrueckt; the keyboard path needs only
 * one. Both depend on m_klickbar, which setKlickbar() sets together with the cursor and the focus
 * policy.
 */
#include "ui/overview/Tafel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kx {

Tafel::Tafel(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
}

void Tafel::setKlickbar(bool klickbar)
{
    m_klickbar = klickbar;
    setCursor(klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // TabFocus lets the keyboard reach the block, while a mouse click leaves the focus where it
    // was.
    setFocusPolicy(klickbar ? Qt::TabFocus : Qt::NoFocus);
}

void Tafel::setFarbe(Kit::Role farbe)
{
    if (m_look.farbe == farbe)
        return;
    m_look.farbe = farbe;
    update();
}

void Tafel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = Kit::colour(m_look.farbe, palette());
    QPainterPath flaeche;
    flaeche.addRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    painter.fillPath(flaeche, Kit::withAlpha(farbe, m_look.fuellung));
    if (m_look.rand) {
        // Inside the shape: half a pixel in from every edge.
        QPainterPath linie;
        linie.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);
        painter.setPen(QPen(Kit::withAlpha(farbe, *m_look.rand), 1));
        painter.drawPath(linie);
    }
    // The pen is 2 wide, so its centre line runs 1 in from the edge and the ring is not cut off.
    if (m_klickbar && hasFocus()) {
        painter.setPen(QPen(Kit::colour(Kit::Role::accent, palette()), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_look.radius, m_look.radius);
    }
}

void Tafel::mousePressEvent(QMouseEvent* event)
{
    m_gedrueckt = m_klickbar && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void Tafel::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing inside and letting go outside is no click, so a press can still be called off.
    const bool klick = m_gedrueckt && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_gedrueckt = false;
    if (klick)
        Q_EMIT geklickt();
    else
        QWidget::mouseReleaseEvent(event);
}

void Tafel::keyPressEvent(QKeyEvent* event)
{
    if (m_klickbar && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT geklickt();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kx
