/*
 * Maps a score to a band and paints it as a centred disc or ring. band() is the one source of
 * colour, shape and diameter, for the size hint as well as for painting.
 */
#include "ui/kit/PrioPunkt.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace kx {

namespace {

constexpr qreal ringWidth = 1.5;

} // namespace

PrioPunkt::PrioPunkt(double prioritaet, QWidget* parent)
    : QWidget(parent)
    , m_prioritaet(prioritaet)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(hilfeText(prioritaet));
    setAccessibleName(hilfeText(prioritaet));
}

PrioPunkt::Band PrioPunkt::band(double p)
{
    // Tested from the top with inclusive lower bounds: 90 is band 1, 89.9 band 2, 24.9 band 4. NaN
    // fails each comparison and so ends in band 4.
    if (p >= 90)
        return {1, Kit::Role::red, true, 10};
    if (p >= 55)
        return {2, Kit::Role::orange, true, 8.5};
    if (p >= 25)
        return {3, Kit::Role::yellow, false, 7};
    return {4, Kit::Role::green, false, 5.5};
}

QString PrioPunkt::hilfeText(double p)
{
    // Converting a double outside the range of qint64 is undefined, so the range is tested before
    // the cast. The limit rounds up to 2^63 as a double, hence the strict comparison.
    const bool darstellbar = std::isfinite(p) && std::abs(p) < double(std::numeric_limits<qint64>::max());
    // A score beyond any whole number (or none) is named without a number.
    if (!darstellbar)
        return tr("Priorität %1").arg(QStringLiteral("–"));
    return tr("Priorität %1").arg(qint64(std::trunc(p)));
}

QSize PrioPunkt::sizeHint() const
{
    const int side = int(std::ceil(Kit::symbolPixels(band(m_prioritaet).durchmesser)));
    return {side, side};
}

void PrioPunkt::paintEvent(QPaintEvent*)
{
    const Band b = band(m_prioritaet);
    // Points become pixels at 96 to the inch: 7.5 points would be 10 pixels.
    const qreal d = b.durchmesser * 4.0 / 3.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame((width() - d) / 2, (height() - d) / 2, d, d);
    const QColor colour = Kit::colour(b.farbe, palette());
    if (b.gefuellt) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(frame);
    } else {
        // The stroke lies inside the bounds, so ring and disc share their outer size.
        const qreal inset = ringWidth / 2;
        painter.setPen(QPen(colour, ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(frame.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace kx
