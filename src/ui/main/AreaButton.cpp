#include "ui/main/AreaButton.h"

#include "ui/main/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kx {

namespace {

constexpr int iconSide = 18;
constexpr int verticalMargin = 6;
constexpr int lineGap = 3;
constexpr qreal cornerRadius = 8;
constexpr qreal selectedTint = 0.14;
constexpr qreal labelScale = 0.8;
constexpr qreal smallestLabelScale = 0.8;

} // namespace

AreaButton::AreaButton(SidebarMode area, const QString& label, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_area(area)
    , m_icon(symbolIcon(symbol))
{
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Every button takes an equal share of the row, whatever its label.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QFont AreaButton::labelFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * labelScale);
    f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    return f;
}

QColor AreaButton::contentColour() const
{
    if (isChecked())
        return palette().color(QPalette::Highlight);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6);
    return secondary;
}

QSize AreaButton::sizeHint() const
{
    QFont bold = labelFont();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(bold);
    const int width = std::max(iconSide, metrics.horizontalAdvance(text())) + 12;
    return {width, verticalMargin + iconSide + lineGap + metrics.height() + verticalMargin};
}

QSize AreaButton::minimumSizeHint() const
{
    return {iconSide + 8, sizeHint().height()};
}

void AreaButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (isChecked()) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlphaF(selectedTint);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(tile, tint);
    }

    const QRect iconRect((width() - iconSide) / 2, verticalMargin, iconSide, iconSide);
    m_icon.paint(&painter, iconRect);

    // The label stays on one line: it may shrink to 0.8 of its size, then it is elided.
    QFont font = labelFont();
    const int room = width() - 4;
    const int natural = QFontMetrics(font).horizontalAdvance(text());
    if (natural > room)
        font.setPointSizeF(font.pointSizeF() * std::max(smallestLabelScale, qreal(room) / natural));
    const QFontMetrics metrics(font);
    const QRect labelRect(2, iconRect.bottom() + 1 + lineGap, room, metrics.height());
    painter.setFont(font);
    painter.setPen(contentColour());
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, metrics.elidedText(text(), Qt::ElideRight, room));
}

} // namespace kx
