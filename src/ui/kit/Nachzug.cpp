/*
 * Folds bursts of change reports into one queued recomputation. m_faellig marks waiting work and
 * m_geplant a queued call; whichever of jetzt(), the show event or the queued call comes first
 * does the work, and a later one finds nothing due.
 */
#include "ui/kit/Nachzug.h"

#include <QEvent>
#include <QWidget>

namespace kx {

Nachzug::Nachzug(QWidget* ansicht, std::function<void()> rechnen)
    : QObject(ansicht), m_ansicht(ansicht), m_rechnen(std::move(rechnen))
{
    m_ansicht->installEventFilter(this);
}

void Nachzug::anstossen()
{
    m_faellig = true;
    if (m_geplant || !m_ansicht->isVisible())
        return;
    m_geplant = true;
    QMetaObject::invokeMethod(this, &Nachzug::ausfuehren, Qt::QueuedConnection);
}

void Nachzug::jetzt()
{
    if (!m_faellig)
        return;
    m_faellig = false;
    m_rechnen();
}

bool Nachzug::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == m_ansicht && event->type() == QEvent::Show && m_faellig)
        ausfuehren();
    return QObject::eventFilter(objekt, event);
}

void Nachzug::ausfuehren()
{
    m_geplant = false;
    if (!m_faellig || !m_ansicht->isVisible())
        return;
    // Cleared before the call, so a change reported from within m_rechnen() is marked afresh and
    // not lost.
    m_faellig = false;
    m_rechnen();
}

} // namespace kx
