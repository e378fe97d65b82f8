/*
 * Tells the user in a tooltip that a store did not take a change. Each melden() looks its record
 * up in the store and passes on whether it is there; zeigen() then decides whether to tell and
 * beside which widget, and text() words the reason.
 */
#include "ui/kit/NichtUebernommen.h"

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/SpeicherQuittung.h"

#include <QApplication>
#include <QCoreApplication>
#include <QToolTip>
#include <QWidget>

namespace kx::NichtUebernommen {

namespace {

bool zeigen(QWidget* ansicht, const Store& store, bool eintragDa)
{
    // A missing record is told even when the store refused nothing; a record that is there is told
    // only with a refusal.
    if (!ansicht || (eintragDa && !store.abgelehnt()))
        return false;
    QWidget* bei = QApplication::focusWidget();
    if (!bei || (bei != ansicht && !ansicht->isAncestorOf(bei)))
        bei = ansicht;
    QToolTip::showText(bei->mapToGlobal(QPoint(0, bei->height())), text(store), bei);
    return true;
}

} // namespace

QString text(const Store& store)
{
    if (const auto& abgelehnt = store.abgelehnt())
        return SpeicherQuittung::nichtGespeichert(*abgelehnt);
    return SpeicherQuittung::nichtGespeichert(
        QCoreApplication::translate("NichtUebernommen", "der Eintrag wurde inzwischen entfernt."));
}

bool melden(QWidget* ansicht, const ProjectStore& store, const QString& projectId)
{
    return zeigen(ansicht, store, store.project(projectId) != nullptr);
}

bool melden(QWidget* ansicht, const ProjectStore& store, const QString& projectId, bool teilDa)
{
    // A part counts as there only while its project is: teilDa with the project gone still tells.
    return zeigen(ansicht, store, teilDa && store.project(projectId) != nullptr);
}

const Project* projekt(const ProjectStore& store, const QString& projectId)
{
    return store.project(projectId);
}

bool melden(QWidget* ansicht, const PersonStore& store, const QUuid& personId)
{
    return zeigen(ansicht, store, store.person(personId) != nullptr);
}

bool melden(QWidget* ansicht, const SessionStore& store, const QString& sessionId)
{
    return zeigen(ansicht, store, store.session(sessionId) != nullptr);
}

} // namespace kx::NichtUebernommen
