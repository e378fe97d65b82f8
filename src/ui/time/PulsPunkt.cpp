/*
 * Paints a dot whose opacity an endless animation drives: it writes the deckkraft property, the
 * setter asks for a repaint, and paintEvent reads the value. Pausing stops the animation and
 * switches the colour.
 */
#include "ui/time/PulsPunkt.h"

#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace kx {

PulsPunkt::PulsPunkt(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(9, 9);
    auto* gruppe = new QSequentialAnimationGroup(this);
    // Down from 1.0 to 0.35, then back to 1.0, so the loop closes without a jump.
    for (const auto& [von, nach] : {std::pair{1.0, blass}, std::pair{blass, 1.0}}) {
        auto* schritt = new QPropertyAnimation(this, "deckkraft", gruppe);
        schritt->setStartValue(von);
        schritt->setEndValue(nach);
        schritt->setDuration(1000);
        schritt->setEasingCurve(QEasingCurve::InOutSine);
        gruppe->addAnimation(schritt);
    }
    gruppe->setLoopCount(-1);
    m_puls = gruppe;
    // Needs m_puls, so it comes after the assignment.
    setPausiert(false);
}

void PulsPunkt::setPausiert(bool pausiert)
{
    m_pausiert = pausiert;
    setAccessibleName(pausiert ? tr("Zeiterfassung pausiert") : tr("Zeiterfassung läuft"));
    if (pausiert) {
        m_puls->stop();
        // Stopping leaves the opacity wherever the fade had got to, so it is put back to full.
        m_deckkraft = 1.0;
    } else if (m_puls->state() != QAbstractAnimation::Running) {
        m_puls->start();
    }
    update();
}

bool PulsPunkt::pulsiert() const
{
    return m_puls->state() == QAbstractAnimation::Running;
}

void PulsPunkt::setDeckkraft(qreal wert)
{
    m_deckkraft = wert;
    update();
}

void PulsPunkt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(m_deckkraft);
    p.setBrush(Kit::colour(m_pausiert ? Kit::Role::orange : Kit::Role::red, palette()));
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kx
