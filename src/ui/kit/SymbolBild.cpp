/*
 * Shows a symbol in a QLabel whose own picture is only a placeholder. setSymbol() stores name,
 * size and colour and sets a transparent pixmap, and paintEvent() fetches the real picture through
 * bild() and draws it without calling QLabel's painting. An empty name gives a null picture, so
 * only the frame is drawn.
 */
#include "ui/kit/SymbolBild.h"

#include "ui/kit/SymbolIcon.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace kx {

SymbolBild::SymbolBild(QWidget* parent)
    : QLabel(parent)
{
}

SymbolBild::SymbolBild(const QString& symbol, int pixels, const QColor& farbe, QWidget* parent)
    : QLabel(parent)
{
    setSymbol(symbol, pixels, farbe);
}

void SymbolBild::setSymbol(const QString& symbol, int pixels, const QColor& farbe)
{
    m_symbol = symbol;
    m_pixel = std::max(1, pixels);
    m_farbe = farbe;
    // Transparent, of the symbol's size: the label measures it like the symbol.
    QPixmap platz(m_pixel, m_pixel);
    platz.fill(Qt::transparent);
    setPixmap(platz);
}

QPixmap SymbolBild::bild() const
{
    if (m_symbol.isEmpty())
        return {};
    // The pixel ratio is read at paint time, so a label moved to a screen of another density gets
    // a fitting picture.
    return symbolPixmap(m_symbol, m_pixel, m_farbe, devicePixelRatioF());
}

void SymbolBild::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    QPixmap fertig = bild();
    if (fertig.isNull())
        return;
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        fertig = style()->generatedIconPixmap(QIcon::Disabled, fertig, &option);
    }
    // Placed as QLabel places its picture.
    const QRect raum = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemPixmap(&painter, raum, int(QStyle::visualAlignment(layoutDirection(), alignment())), fertig);
}

} // namespace kx
