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
    if (widget->hasFocus())
        fokusRing(painter, QRectF(widget->rect()), widget->palette(), radius);
}

void fokusRing(QPainter& painter, const QRectF& flaeche, const QPalette& palette, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Kit::colour(Kit::Role::accent, palette), 2));
    painter.drawRoundedRect(flaeche.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace kx::KlickFlaeche
