/*
 * Waits for a window's first paint event or a 3000 ms timer, whichever comes first; both lead to
 * ausloesen, which runs the work once and schedules the object's deletion.
 */
#include "app/NachDemErstenBild.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace kx {

NachDemErstenBild::NachDemErstenBild(QWidget& fenster, std::function<void()> arbeit)
    : QObject(&fenster)
    , m_fenster(&fenster)
    , m_arbeit(std::move(arbeit))
{
    fenster.installEventFilter(this);
    QTimer::singleShot(spaetestensMs, this, [this] { ausloesen(); });
}

void NachDemErstenBild::ausfuehren(QWidget& fenster, std::function<void()> arbeit)
{
    new NachDemErstenBild(fenster, std::move(arbeit));
}

bool NachDemErstenBild::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::Paint && objekt == m_fenster)
        QTimer::singleShot(0, this, [this] { ausloesen(); });
    return QObject::eventFilter(objekt, ereignis);
}

void NachDemErstenBild::ausloesen()
{
    if (!m_arbeit)
        return;
    // Emptying the member makes later timers, from another paint or the deadline, return at once.
    // The local copy stays valid even if the work deletes the window and this object with it.
    const std::function<void()> arbeit = std::exchange(m_arbeit, nullptr);
    if (m_fenster)
        m_fenster->removeEventFilter(this);
    deleteLater();
    arbeit();
}

} // namespace kx
