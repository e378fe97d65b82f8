/*
 * Places label–value pairs from left to right, wraps them into lines, and paints or measures the
 * result. plaetze() does the placing for malen() and hoehe() alike, so the measured height matches
 * the painted one as long as both get the same font and width. Both are static, so another widget
 * can draw pairs inside its own area without a PaarZeile of its own.
 */
#include "ui/budget/PaarZeile.h"

#include "ui/kit/Kit.h"

#include <QPainter>

#include <algorithm>

namespace kx {

namespace {
constexpr int paarAbstand = 14;
constexpr int labelAbstand = 4;
} // namespace

PaarZeile::PaarZeile(QWidget* parent) : QWidget(parent)
{
    setFont(Kit::font(Kit::Text::caption, font()));
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

void PaarZeile::setPaare(std::vector<Paar> paare)
{
    if (paare == m_paare)
        return;
    m_paare = std::move(paare);
    // What is painted, for a screen reader.
    QStringList text;
    for (const Paar& paar : m_paare)
        text << paar.label + u' ' + paar.wert;
    setAccessibleDescription(text.join(QStringLiteral(" · ")));
    updateGeometry();
    update();
}

void PaarZeile::malen(QPainter& painter, const QRect& bereich, const std::vector<Paar>& paare, const QPalette& palette)
{
    // The metrics come from the painter, so its font has to be set before the call.
    const QFontMetrics fm = painter.fontMetrics();
    const int zeile = fm.height() + 2;
    const auto orte = plaetze(fm, paare, bereich.width());
    for (std::size_t i = 0; i < paare.size(); ++i) {
        const Paar& paar = paare[i];
        int x = bereich.left() + orte[i].x();
        const int y = bereich.top() + orte[i].y();
        const int lb = fm.horizontalAdvance(paar.label);
        const int wb = fm.horizontalAdvance(paar.wert);
        painter.setPen(Kit::colour(Kit::Role::secondary, palette));
        painter.drawText(QRect(x, y, lb, zeile), Qt::AlignLeft | Qt::AlignVCenter, paar.label);
        x += lb + labelAbstand;
        painter.setPen(Kit::colour(Kit::Role::primary, palette));
        painter.drawText(QRect(x, y, wb, zeile), Qt::AlignLeft | Qt::AlignVCenter, paar.wert);
    }
}

int PaarZeile::hoehe(const QFontMetrics& fm, const std::vector<Paar>& paare, int breite)
{
    const auto orte = plaetze(fm, paare, breite);
    // The last pair lies on the lowest line, so its y plus one line is the height. An empty list
    // still takes one line.
    return (orte.empty() ? 0 : orte.back().y()) + fm.height() + 2;
}

int PaarZeile::paarBreite(const QFontMetrics& fm, const Paar& paar)
{
    return fm.horizontalAdvance(paar.label) + labelAbstand + fm.horizontalAdvance(paar.wert);
}

// Three pairs of 40 px at a width of 100: the first starts at 0, the second at 54 and ends at 94,
// the third would run from 108 to 148 and so starts the next line at 0.
std::vector<QPoint> PaarZeile::plaetze(const QFontMetrics& fm, const std::vector<Paar>& paare, int breite)
{
    const int zeile = fm.height() + 2;
    std::vector<QPoint> out;
    QPoint p(0, 0);
    for (const Paar& paar : paare) {
        const int b = paarBreite(fm, paar);
        // A pair wider than the whole width stays at the start of its line; without the first test
        // it would leave an empty line above it.
        if (p.x() > 0 && p.x() + b > breite)
            p = QPoint(0, p.y() + zeile);
        out.push_back(p);
        p.rx() += b + paarAbstand;
    }
    return out;
}

QSize PaarZeile::sizeHint() const
{
    // All pairs on one line; the gap is counted after the last one too, which leaves 14 px spare.
    int breite = 0;
    for (const Paar& paar : m_paare)
        breite += paarBreite(fontMetrics(), paar) + paarAbstand;
    return {breite, fontMetrics().height() + 2};
}

QSize PaarZeile::minimumSizeHint() const
{
    int breite = 0;
    for (const Paar& paar : m_paare)
        breite = std::max(breite, paarBreite(fontMetrics(), paar));
    return {breite, fontMetrics().height() + 2};
}

int PaarZeile::heightForWidth(int breite) const
{
    return hoehe(fontMetrics(), m_paare, breite);
}

void PaarZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    malen(p, rect(), m_paare, palette());
}

} // namespace kx
