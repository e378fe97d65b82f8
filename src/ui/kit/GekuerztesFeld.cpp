/*
 * Paints an unfocused line edit's text cut to its width, and leaves everything else to QLineEdit.
 * sichtbarerText decides what is shown; paintEvent compares it with text() and draws by itself
 * only when they differ. Because the result depends on focus, both focus handlers ask for a
 * repaint. The tool tip is kept apart from painting: tooltipFolgen runs when the text, size, font
 * or style changes.
 */
#include "ui/kit/GekuerztesFeld.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kx {

namespace {

// Wider than any field on a screen: a longer text is cut before it is
// measured, so a megabyte title costs no more per paint than a long one.
constexpr qsizetype feldHoechstens = 512;

// The horizontal and vertical room QLineEdit leaves inside its contents.
constexpr int randX = 2;
constexpr int randY = 1;

QString feldBegrenzt(const QString& text)
{
    if (text.size() <= feldHoechstens)
        return text;
    // A cut after a high surrogate would leave half a character, so the cut then moves from 512 to
    // 511.
    const qsizetype schnitt = text[feldHoechstens - 1].isHighSurrogate() ? feldHoechstens - 1 : feldHoechstens;
    return text.left(schnitt) + u'…';
}

} // namespace

GekuerztesFeld::GekuerztesFeld(QWidget* parent) : QLineEdit(parent)
{
    // textChanged also fires for setText, so texts set by code update the tool tip as typed ones
    // do.
    connect(this, &QLineEdit::textChanged, this, &GekuerztesFeld::tooltipFolgen);
}

QString GekuerztesFeld::sichtbarerText() const
{
    const QString ganz = text();
    // These cases belong to QLineEdit: the cursor while editing, the masked display of other echo
    // modes, and the placeholder of an empty field.
    if (hasFocus() || echoMode() != QLineEdit::Normal || ganz.isEmpty())
        return ganz;
    const QString gekuerzt = fontMetrics().elidedText(feldBegrenzt(ganz), Qt::ElideRight, textRaum().width());
    return gekuerzt == ganz ? ganz : gekuerzt;
}

QRect GekuerztesFeld::textRaum() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Both drawing and measuring use this rectangle, so the tool tip and the cut text agree on
    // what fits.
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
    // Disabled is tested first, so a disabled field keeps its disabled colour in an active window
    // too.
    const QPalette::ColorGroup gruppe = !isEnabled() ? QPalette::Disabled
                                        : isActiveWindow() ? QPalette::Active
                                                           : QPalette::Inactive;
    painter.setPen(palette().color(gruppe, QPalette::Text));
    // Leading and trailing alignment become left or right here according to the layout direction;
    // the vertical part is replaced by centring.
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
                          && fontMetrics().horizontalAdvance(feldBegrenzt(ganz)) > textRaum().width();
    // An empty tip clears the one left from an earlier, longer text or a narrower field.
    const QString tipp = gekuerzt ? feldBegrenzt(ganz) : QString();
    if (toolTip() != tipp)
        setToolTip(tipp);
}

} // namespace kx
