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
            warten(true);
            spaeterFreigeben();
        } else if (event->type() == QEvent::WindowActivate && m_wartet) {
            // A new window gets its first focus when it becomes active, which
            // may come after the show.
            spaeterFreigeben();
        } else if (event->type() == QEvent::Hide) {
            warten(false);
        }
    }
    // Heard from the whole application only while waiting: a click or a key in
    // the view is the user's own start, whose focus the window must not take.
    if (m_wartet && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        const auto* ziel = qobject_cast<const QWidget*>(watched);
        if (ziel && m_view && (ziel == m_view || m_view->isAncestorOf(ziel)))
            warten(false);
    }
    return QObject::eventFilter(watched, event);
}

void KeinAutoFokus::warten(bool an)
{
    if (an == m_wartet)
        return;
    m_wartet = an;
    if (an)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void KeinAutoFokus::spaeterFreigeben()
{
    // Queued: the window sets its first focus after the event that shows it.
    QTimer::singleShot(0, this, &KeinAutoFokus::freigeben);
}

void KeinAutoFokus::freigeben()
{
    QWidget* fenster = QApplication::activeWindow();
    if (!m_wartet || !m_view || !fenster || fenster != m_view->window())
        return; // the user came first, no key window, or another one: nothing to give up
    warten(false);
    if (QWidget* fokus = fenster->focusWidget())
        fokus->clearFocus();
}

} // namespace kx
