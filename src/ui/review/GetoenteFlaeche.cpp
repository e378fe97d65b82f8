/*
 * Paints a rounded translucent fill in a role colour behind a column layout that callers fill
 * through spalte().
 */
#include "ui/review/GetoenteFlaeche.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

GetoenteFlaeche::GetoenteFlaeche(Kit::Role rolle, qreal alpha, int innenAbstand, QWidget* parent)
    : QWidget(parent)
    , m_rolle(rolle)
    , m_alpha(alpha)
    , m_spalte(new QVBoxLayout(this))
{
    m_spalte->setContentsMargins(Kit::margins(innenAbstand));
    m_spalte->setSpacing(Kit::space::small);
}

void GetoenteFlaeche::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    // The colour is taken from the palette at each paint, so a new palette shows with the next
    // repaint.
    painter.fillPath(box, Kit::withAlpha(Kit::colour(m_rolle, palette()), m_alpha));
}

} // namespace kx
