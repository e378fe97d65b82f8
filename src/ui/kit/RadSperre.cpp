#include "ui/people/RadSperre.h"

#include <QEvent>
#include <QWidget>

namespace kx {

void RadSperre::anwenden(QWidget* feld)
{
    feld->setFocusPolicy(Qt::StrongFocus);
    feld->installEventFilter(new RadSperre(feld));
}

bool RadSperre::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
        // Ignored, the event goes on to the scroll area around the field.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kx
