/*
 * Paints one roll-up row from a stored Inhalt and measures it with the same helpers, so that
 * layout and painting agree. setInhalt() compares the new content with the old and asks for a new
 * layout or just a repaint; paintEvent() then works from m_inhalt alone. From the top come the
 * text line, the bar and the pairs, which PaarZeile places and draws. A row made clickable emits
 * geklickt() on a left click or a trigger key and hands other input to QWidget.
 */
#include "ui/budget/BudgetZeile.h"

#include "ui/budget/Balken.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kx {

namespace {
constexpr int zeileRand = 8;
constexpr int zeileLuecke = 4;
constexpr int balkenHoehe = 6;
constexpr int symbolLuecke = 6;
} // namespace

BudgetZeile::BudgetZeile(QWidget* parent) : QWidget(parent)
{
    // Its height comes from heightForWidth; a fixed height would take the
    // size hint's, at 320 px, as the minimum of every layout above it.
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

void BudgetZeile::setInhalt(Inhalt inhalt)
{
    if (inhalt == m_inhalt)
        return;
    // Compared before the move below overwrites the old pairs. No other field enters
    // heightForWidth(), so for those a repaint is enough.
    const bool paareNeu = inhalt.paare != m_inhalt.paare;
    m_inhalt = std::move(inhalt);
    if (paareNeu)
        updateGeometry(); // the pairs may take another number of lines
    setAccessibleName(m_inhalt.kennung.isEmpty() ? m_inhalt.name : m_inhalt.kennung + u' ' + m_inhalt.name);
    setAccessibleDescription(m_inhalt.figur);
    update();
}

void BudgetZeile::setKlickbar(bool klickbar)
{
    // Tab focus goes with it: without focus the row would get no key events and keyPressEvent()
    // could not fire.
    m_klickbar = klickbar;
    setFocusPolicy(klickbar ? Qt::TabFocus : Qt::NoFocus);
    if (klickbar)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

int BudgetZeile::zeilenHoehe() const
{
    return fontMetrics().height();
}

// Measures in the caption font that paintEvent() sets before drawing the pairs; with another font
// the lines would break elsewhere than the height allows for.
int BudgetZeile::paarHoehe(int breite) const
{
    return PaarZeile::hoehe(QFontMetrics(Kit::font(Kit::Text::caption, font())), m_inhalt.paare,
                            std::max(0, breite - 2 * zeileRand));
}

QRect BudgetZeile::balkenBereich() const
{
    return {zeileRand, zeileRand + zeilenHoehe() + zeileLuecke, std::max(0, width() - 2 * zeileRand), balkenHoehe};
}

int BudgetZeile::balkenGefuellt() const
{
    return Balken::gefuellt(m_inhalt.balken, balkenBereich().width());
}

int BudgetZeile::heightForWidth(int breite) const
{
    // With a 16 px text line and one 15 px line of pairs: 16 + 16 + 4 + 6 + 4 + 15 = 61. A second
    // line of pairs makes it 76.
    return 2 * zeileRand + zeilenHoehe() + zeileLuecke + balkenHoehe + zeileLuecke + paarHoehe(breite);
}

QSize BudgetZeile::sizeHint() const
{
    return {320, heightForWidth(320)};
}

QSize BudgetZeile::minimumSizeHint() const
{
    // The huge width keeps the pairs on one line, which gives the lowest height; heightForWidth()
    // asks for more once the real width is known.
    return {120, heightForWidth(QWIDGETSIZE_MAX)};
}

void BudgetZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::rowFill));
    p.drawRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    if (m_klickbar)
        KlickFlaeche::fokusRing(p, this, Kit::radius::row);

    const int h = zeilenHoehe();
    int x = zeileRand;
    const int rechts = width() - zeileRand;
    const int symbol = Kit::symbolPixels(12);
    p.drawPixmap(x, zeileRand + (h - symbol) / 2,
                 symbolPixmap(m_inhalt.symbol, symbol, Kit::colour(m_inhalt.symbolRolle, pal), devicePixelRatioF()));
    x += symbol + symbolLuecke;
    const int figurBreite = fontMetrics().horizontalAdvance(m_inhalt.figur);
    p.setPen(Kit::colour(m_inhalt.figurRolle, pal));
    p.drawText(QRect(rechts - figurBreite, zeileRand, figurBreite, h), Qt::AlignRight | Qt::AlignVCenter, m_inhalt.figur);
    // The name gets what the figure and the identifier leave and is elided there. At a width of
    // 320 a 60 px figure ends the text at 312 - 60 - 6 = 246.
    const int textRechts = rechts - figurBreite - symbolLuecke;
    if (!m_inhalt.kennung.isEmpty()) {
        const int kb = fontMetrics().horizontalAdvance(m_inhalt.kennung);
        p.setPen(Kit::colour(Kit::Role::secondary, pal));
        p.drawText(QRect(x, zeileRand, kb, h), Qt::AlignLeft | Qt::AlignVCenter, m_inhalt.kennung);
        x += kb + symbolLuecke;
    }
    p.setPen(Kit::colour(m_inhalt.nameRolle, pal));
    p.drawText(QRect(x, zeileRand, std::max(0, textRechts - x), h), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(m_inhalt.name, Qt::ElideRight, std::max(0, textRechts - x)));

    const QRect balken = balkenBereich();
    Balken::malen(p, balken, m_inhalt.balken, m_inhalt.balkenRolle, pal);

    p.setFont(Kit::font(Kit::Text::caption, font()));
    // QRect::bottom() is the last pixel row inside the bar, hence the + 1 before the gap.
    PaarZeile::malen(p, QRect(zeileRand, balken.bottom() + 1 + zeileLuecke, balken.width(), paarHoehe(width())),
                     m_inhalt.paare, pal);
}

void BudgetZeile::mouseReleaseEvent(QMouseEvent* event)
{
    // The release has to lie inside the row, so dragging off it before letting go cancels the
    // click.
    if (m_klickbar && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT geklickt();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void BudgetZeile::keyPressEvent(QKeyEvent* event)
{
    if (m_klickbar && KlickFlaeche::istAusloeser(event)) {
        Q_EMIT geklickt();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kx
