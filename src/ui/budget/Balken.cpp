/*
 * Draws a thin rounded bar from an optional share and a colour role. setStand brings the share
 * into range and asks for a repaint; paintEvent hands the stored state to the static malen, which
 * other widgets can also call to draw the same bar themselves.
 */
#include "ui/budget/Balken.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
constexpr int balkenStummel = 3;
}

Balken::Balken(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Balken::setStand(std::optional<double> anteil, Kit::Role rolle)
{
    // Infinity and NaN become 0, which also keeps the comparison below usable, as NaN never equals
    // itself.
    if (anteil)
        anteil = std::isfinite(*anteil) ? std::clamp(*anteil, 0.0, 1.0) : 0.0;
    if (anteil == m_anteil && rolle == m_rolle)
        return;
    m_anteil = anteil;
    m_rolle = rolle;
    update();
}

int Balken::gefuellt() const
{
    return gefuellt(m_anteil, width());
}

int Balken::gefuellt(const std::optional<double>& anteil, int breite)
{
    if (!anteil)
        return 0;
    // At width 120 a share of 0.5 gives 60 and 0.01 gives 1, raised to 3; at width 2 the outer min
    // keeps the stub inside the track.
    return std::min(breite, std::max(balkenStummel, int(std::lround(*anteil * breite))));
}

void Balken::malen(QPainter& painter, const QRect& bereich, const std::optional<double>& anteil, Kit::Role rolle,
                   const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = bereich.height() / 2.0;
    painter.setBrush(Kit::colour(Kit::Role::quaternary, palette));
    painter.drawRoundedRect(bereich, r, r);
    if (const int breite = gefuellt(anteil, bereich.width())) {
        painter.setBrush(Kit::colour(rolle, palette));
        painter.drawRoundedRect(QRect(bereich.topLeft(), QSize(breite, bereich.height())), r, r);
    }
    painter.restore();
}

void Balken::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    malen(p, rect(), m_anteil, m_rolle, palette());
}

} // namespace kx
