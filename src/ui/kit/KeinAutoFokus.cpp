#include "ui/kit/KeinAutoFokus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kx {

KeinAutoFokus::KeinAutoFokus(QWidget* view)
    : QObject(view)
    , m_view(view)
{
}

void KeinAutoFokus::anwenden(QWidget* view)
{
    view->installEventFilter(new KeinAutoFokus(view));
}

bool KeinAutoFokus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Show) {
            m_wartet = true;
            spaeterFreigeben();
        } else if (event->type() == QEvent::WindowActivate && m_wartet) {
            // A new window gets its first focus when it becomes active, which
            // may come after the show.
            spaeterFreigeben();
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeinAutoFokus::spaeterFreigeben()
{
    // Queued: the window sets its first focus after the event that shows it.
    QTimer::singleShot(0, this, &KeinAutoFokus::freigeben);
}

void KeinAutoFokus::freigeben()
{
    QWidget* fenster = QApplication::activeWindow();
    if (!m_view || !fenster || fenster != m_view->window())
        return; // no key window, or another one: nothing to give up
    m_wartet = false;
    if (QWidget* fokus = fenster->focusWidget())
        fokus->clearFocus();
}

} // namespace kx
