/*
 * Turns a sideways mouse drag into a panel width. A press notes the pointer's place, moves beyond
 * a small threshold start the drag and report changed widths through breiteGeaendert, and the
 * release ends it. The strip resizes no panel itself; that is left to whoever receives the signal.
 */
#include "ui/kit/ZiehTrenner.h"

#include "ui/kit/Kit.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

constexpr int stripWidth = 9;
constexpr double dragThreshold = 1.0;

} // namespace

ZiehTrenner::ZiehTrenner(double breite, double minBreite, double maxBreite, QWidget* parent)
    : QWidget(parent)
    , m_breite(breite)
    , m_min(minBreite)
    , m_max(maxBreite)
{
    setCursor(Qt::SizeHorCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAccessibleName(tr("Breite ziehen"));
}

double ZiehTrenner::breiteNach(double startBreite, double dx, double minBreite, double maxBreite)
{
    // Moving left widens: from 300, a dx of -40 gives 340, or 320 if that is the maximum. The
    // maximum is applied last, so it wins over a larger minimum.
    return std::min(std::max(minBreite, startBreite - dx), maxBreite);
}

QSize ZiehTrenner::sizeHint() const
{
    return {stripWidth, 40};
}

void ZiehTrenner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (aktiv())
        painter.fillRect(rect(), Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::dragActive));
    painter.fillRect(QRect(width() / 2, 0, Kit::space::hairline, height()), Kit::colour(Kit::Role::tertiary, palette()));
}

// The pointer on the screen: the host moves the strip while it widens the
// panel, so the strip's own coordinates would take back every step.
void ZiehTrenner::mousePressEvent(QMouseEvent* event)
{
    m_pressX = event->globalPosition().x();
}

void ZiehTrenner::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressX)
        return;
    const double dx = event->globalPosition().x() - *m_pressX;
    // Tested only until the drag begins, so returning to the press point still restores the
    // starting width.
    if (!m_start && std::abs(dx) < dragThreshold)
        return;
    if (!m_start) {
        m_start = m_breite;
        update();
    }
    const double neu = breiteNach(*m_start, dx, m_min, m_max);
    // Movement beyond a limit yields the same width and emits nothing.
    if (neu != m_breite) {
        m_breite = neu;
        Q_EMIT breiteGeaendert(m_breite);
    }
}

void ZiehTrenner::mouseReleaseEvent(QMouseEvent*)
{
    m_pressX.reset();
    m_start.reset();
    update();
}

} // namespace kx
