#include "ui/budget/PaarZeile.h"

#include "ui/kit/Kit.h"

#include <QPainter>

namespace kx {

namespace {
constexpr int paarAbstand = 14;
constexpr int labelAbstand = 4;
} // namespace

PaarZeile::PaarZeile(QWidget* parent) : QWidget(parent)
{
    setFont(Kit::font(Kit::Text::caption, font()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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

QSize PaarZeile::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    int breite = 0;
    for (const Paar& paar : m_paare)
        breite += fm.horizontalAdvance(paar.label) + labelAbstand + fm.horizontalAdvance(paar.wert) + paarAbstand;
    return {breite, fm.height() + 2};
}

QSize PaarZeile::minimumSizeHint() const
{
    return sizeHint();
}

void PaarZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    malen(p, rect(), m_paare, palette());
}

} // namespace kx
