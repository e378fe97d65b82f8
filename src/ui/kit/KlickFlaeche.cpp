#include "ui/kit/KlickFlaeche.h"

#include "ui/kit/Kit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace kx::KlickFlaeche {

bool istAusloeser(const QKeyEvent* event)
{
    const int taste = event->key();
    return (taste == Qt::Key_Space || taste == Qt::Key_Return || taste == Qt::Key_Enter)
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void fokusRing(QPainter& painter, const QWidget* widget, double radius)
{
    if (!widget->hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Kit::colour(Kit::Role::accent, widget->palette()), 2));
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace kx::KlickFlaeche
