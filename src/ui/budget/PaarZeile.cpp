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
    updateGeometry();
    update();
}

void PaarZeile::malen(QPainter& painter, const QRect& bereich, const std::vector<Paar>& paare, const QPalette& palette)
{
    const QFontMetrics fm = painter.fontMetrics();
    int x = bereich.left();
    for (const Paar& paar : paare) {
        const int lb = fm.horizontalAdvance(paar.label);
        const int wb = fm.horizontalAdvance(paar.wert);
        painter.setPen(Kit::colour(Kit::Role::secondary, palette));
        painter.drawText(QRect(x, bereich.top(), lb, bereich.height()), Qt::AlignLeft | Qt::AlignVCenter, paar.label);
        x += lb + labelAbstand;
        painter.setPen(Kit::colour(Kit::Role::primary, palette));
        painter.drawText(QRect(x, bereich.top(), wb, bereich.height()), Qt::AlignLeft | Qt::AlignVCenter, paar.wert);
        x += wb + paarAbstand;
    }
}

int PaarZeile::paarBreite(const Paar& paar) const
{
    const QFontMetrics fm = fontMetrics();
    return fm.horizontalAdvance(paar.label) + labelAbstand + fm.horizontalAdvance(paar.wert);
}

std::vector<QPoint> PaarZeile::plaetze(int breite) const
{
    const int zeile = fontMetrics().height() + 2;
    std::vector<QPoint> out;
    QPoint p(0, 0);
    for (const Paar& paar : m_paare) {
        const int b = paarBreite(paar);
        if (p.x() > 0 && p.x() + b > breite)
            p = QPoint(0, p.y() + zeile);
        out.push_back(p);
        p.rx() += b + paarAbstand;
    }
    return out;
}

QSize PaarZeile::sizeHint() const
{
    int breite = 0;
    for (const Paar& paar : m_paare)
        breite += paarBreite(paar) + paarAbstand;
    return {breite, fontMetrics().height() + 2};
}

QSize PaarZeile::minimumSizeHint() const
{
    int breite = 0;
    for (const Paar& paar : m_paare)
        breite = std::max(breite, paarBreite(paar));
    return {breite, fontMetrics().height() + 2};
}

int PaarZeile::heightForWidth(int breite) const
{
    const auto p = plaetze(breite);
    return (p.empty() ? 0 : p.back().y()) + fontMetrics().height() + 2;
}

void PaarZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const auto orte = plaetze(width());
    const int zeile = fontMetrics().height() + 2;
    for (std::size_t i = 0; i < m_paare.size(); ++i)
        malen(p, QRect(orte[i], QSize(width() - orte[i].x(), zeile)), {m_paare[i]}, palette());
}

} // namespace kx
