#include "ui/main/AreaButton.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace kx {

namespace {

constexpr int iconSide = 18;
constexpr int verticalMargin = 6;
constexpr int lineGap = 3;
constexpr qreal smallestLabelScale = 0.8;

} // namespace

AreaButton::AreaButton(SidebarMode area, const QString& label, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_area(area)
    , m_symbol(symbol)
{
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Every button takes an equal share of the row, whatever its label.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QFont AreaButton::labelFont() const
{
    QFont f = Kit::font(Kit::Text::caption2, font());
    f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    return f;
}

QColor AreaButton::contentColour() const
{
    if (!isEnabled())
        return Kit::colour(Kit::Role::tertiary, palette());
    if (isChecked())
        return Kit::colour(Kit::Role::accent, palette());
    return Kit::colour(underMouse() ? Kit::Role::primary : Kit::Role::secondary, palette());
}

// The row gives every button an equal share and the label fits itself into it
// (see paintEvent), so the hint asks for no width of the label's: measuring
// the label here only cost a text layout per button and question.
QSize AreaButton::sizeHint() const
{
    QFont bold = labelFont();
    bold.setWeight(QFont::DemiBold);
    return {iconSide + 12, verticalMargin + iconSide + lineGap + QFontMetrics(bold).height() + verticalMargin};
}

QSize AreaButton::minimumSizeHint() const
{
    return {iconSide + 8, sizeHint().height()};
}

void AreaButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (isChecked() || underMouse()) {
        const QColor base = isChecked() ? Kit::colour(Kit::Role::accent, palette())
                                        : Kit::colour(Kit::Role::quaternary, palette());
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
        painter.fillPath(tile, isChecked() ? Kit::withAlpha(base, Kit::alpha::selectedTile) : base);
    }

    const QRect iconRect((width() - iconSide) / 2, verticalMargin, iconSide, iconSide);
    painter.drawPixmap(iconRect, symbolPixmap(m_symbol, iconSide, contentColour(), devicePixelRatioF()));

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

    // Keyboard focus is drawn by the style, like on every other control.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        focus.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace kx
