#include "ui/kit/RadSperre.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace kx {

namespace {

QWidget* wertFeld(QObject* o)
{
    if (!o->isWidgetType() || !(qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractSpinBox*>(o)))
        return nullptr;
    return static_cast<QWidget*>(o);
}

// Hands the wheel to the scroll areas around the field, innermost first,
// until one scrolls. False when the field lies in no scroll area.
bool weiterreichen(QWidget* feld, const QWheelEvent& rad)
{
    bool inFlaeche = false;
    for (QWidget* w = feld->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto* flaeche = qobject_cast<QAbstractScrollArea*>(w);
        if (!flaeche || !flaeche->viewport()->isAncestorOf(feld))
            continue;
        inFlaeche = true;
        QWidget* viewport = flaeche->viewport();
        QWheelEvent kopie(viewport->mapFromGlobal(rad.globalPosition()), rad.globalPosition(), rad.pixelDelta(),
                          rad.angleDelta(), rad.buttons(), rad.modifiers(), rad.phase(), rad.inverted());
        kopie.setAccepted(false);
        QCoreApplication::sendEvent(viewport, &kopie);
        if (kopie.isAccepted())
            break;
    }
    return inFlaeche;
}

} // namespace

void RadSperre::installieren()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<RadSperre*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new RadSperre(app));
}

bool RadSperre::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        // Wheel focus would hand the field the focus before any filter sees the wheel.
        if (QWidget* feld = wertFeld(watched); feld && feld->focusPolicy() == Qt::WheelFocus)
            feld->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel) {
        QWidget* feld = wertFeld(watched);
        if (feld && !feld->hasFocus() && weiterreichen(feld, *static_cast<QWheelEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kx
