/*
 * Paints a see-through overlay whose strength is a single number, the deckkraft property. An
 * animation can drive that property: each new value shows or hides the widget and asks for a
 * repaint, and paintEvent() applies it to everything it draws.
 */
#include "ui/overview/DropHinweis.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

DropHinweis::DropHinweis(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dropHinweis"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Matches the initial strength of 0; otherwise the overlay would appear together with its
    // parent.
    hide();
}

QString DropHinweis::text()
{
    return tr("Als Projekt-Dokument hinzufügen");
}

void DropHinweis::setDeckkraft(qreal deckkraft)
{
    m_deckkraft = deckkraft;
    setVisible(deckkraft > 0);
    update();
}

void DropHinweis::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies with each colour's own alpha: at half strength the 0.06 fill comes out at 0.03.
    painter.setOpacity(m_deckkraft);
    const QColor akzent = Kit::colour(Kit::Role::accent, palette());
    painter.fillRect(rect(), Kit::withAlpha(akzent, 0.06));

    QPen rand(akzent, 2.5);
    // Qt measures dashes in pen widths, so 8 / 2.5 = 3.2 widths give dashes and gaps of 8 pixels
    // each.
    rand.setDashPattern({8 / 2.5, 8 / 2.5});
    painter.setPen(rand);
    painter.drawRoundedRect(QRectF(rect()).adjusted(6, 6, -6, -6), 12, 12);

    // The label on a rounded plate, centred.
    const QFont schrift = Kit::font(Kit::Text::headline, font());
    const QFontMetrics fm(schrift);
    const int symbolSeite = fm.height();
    const int innen = Kit::space::large;
    const QSize inhalt(symbolSeite + Kit::space::row + fm.horizontalAdvance(text()), fm.height());
    QRect platte(QPoint(0, 0), inhalt + QSize(2 * innen, 2 * innen));
    platte.moveCenter(rect().center());
    QPainterPath plattenPfad;
    plattenPfad.addRoundedRect(QRectF(platte), 10, 10);
    painter.fillPath(plattenPfad, palette().color(QPalette::Window));
    const QPoint links = platte.topLeft() + QPoint(innen, innen);
    painter.drawPixmap(links, symbolPixmap(QStringLiteral("paperclip"), symbolSeite, palette().color(QPalette::WindowText),
                                           devicePixelRatioF()));
    // The dashed accent pen is still set, and drawText() takes its colour from the pen.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(schrift);
    painter.drawText(QRect(links + QPoint(symbolSeite + Kit::space::row, 0), QSize(inhalt.width() - symbolSeite - Kit::space::row, fm.height())),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace kx
