#include "ui/kit/GekuerztesFeld.h"

#include "ui/kit/GekuerzteZeile.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kx {

namespace {

// The horizontal and vertical room QLineEdit leaves inside its contents.
constexpr int randX = 2;
constexpr int randY = 1;

} // namespace

GekuerztesFeld::GekuerztesFeld(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &GekuerztesFeld::tooltipFolgen);
}

QString GekuerztesFeld::sichtbarerText() const
{
    const QString ganz = text();
    if (hasFocus() || echoMode() != QLineEdit::Normal || ganz.isEmpty())
        return ganz;
    const QString gekuerzt = fontMetrics().elidedText(GekuerzteZeile::begrenzt(ganz), Qt::ElideRight, textRaum().width());
    return gekuerzt == ganz ? ganz : gekuerzt;
}

QRect GekuerztesFeld::textRaum() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inhalt = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return inhalt.adjusted(randX, randY, -randX, -randY);
}

void GekuerztesFeld::paintEvent(QPaintEvent* event)
{
    const QString sichtbar = sichtbarerText();
    if (sichtbar == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QPalette::ColorGroup gruppe = !isEnabled() ? QPalette::Disabled
                                        : isActiveWindow() ? QPalette::Active
                                                           : QPalette::Inactive;
    painter.setPen(palette().color(gruppe, QPalette::Text));
    const Qt::Alignment waagrecht = QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    painter.drawText(textRaum(), int(waagrecht | Qt::AlignVCenter), sichtbar);
}

void GekuerztesFeld::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    tooltipFolgen();
}

void GekuerztesFeld::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        tooltipFolgen();
}

void GekuerztesFeld::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void GekuerztesFeld::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void GekuerztesFeld::tooltipFolgen()
{
    // Measured as unfocused: the tool tip shows while the mouse rests on the cut text.
    const QString ganz = text();
    const bool gekuerzt = !ganz.isEmpty()
                          && fontMetrics().horizontalAdvance(GekuerzteZeile::begrenzt(ganz)) > textRaum().width();
    const QString tipp = gekuerzt ? GekuerzteZeile::begrenzt(ganz) : QString();
    if (toolTip() != tipp)
        setToolTip(tipp);
}

} // namespace kx
