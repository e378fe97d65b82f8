/*
 * Changes the status of tasks, keeps the dependent fields in step, records each change as feedback
 * and runs the review before acceptance. A task sent for acceptance can get a review task that
 * points back to it through prueftFuerId; deciding that review then sets the status of both or
 * removes the review. Status changes should go through setStatus, since a direct assignment skips
 * these steps.
 */
#include "model/Project.h"

#include <algorithm>

namespace kx {

namespace {

using Status = ProjektAufgabe::Status;

void statusfelderAngleichen(ProjektAufgabe& a, Status alt, Status neu)
{
    if (neu == Status::abgenommen) {
        a.fortschritt = 100;
        a.erledigtAm = Date::now();
        a.restaufwandPT = 0.0;
    } else if (alt == Status::abgenommen) {
        // Leaving acceptance clears what acceptance had set. Progress is reset only from 100, so a
        // lower value entered since then survives.
        a.erledigtAm.reset();
        a.restaufwandPT.reset();
        if (a.fortschritt == 100)
            a.fortschritt = 0;
    }
}

ProjektAufgabe pruefAufgabeFuer(const ProjektAufgabe& geprueft)
{
    ProjektAufgabe p;
    p.id = QUuid::createUuid();
    p.titel = QStringLiteral("Prüfen & abnehmen: ") + geprueft.titel;
    p.gateId = geprueft.gateId;
    p.quelle = QStringLiteral("automatisch");
    p.createdAt = Date::now();
    p.restaufwandPT = 0.5;
    p.skillIds = geprueft.skillIds;
    p.prueftFuerId = geprueft.id;
    return p;
}

} // namespace

ProjektAufgabe* Project::aufgabeMitId(const QUuid& id)
{
    const auto it = std::ranges::find(aufgaben, id, &ProjektAufgabe::id);
    return it == aufgaben.end() ? nullptr : &*it;
}

const ProjektAufgabe* Project::aufgabeMitId(const QUuid& id) const
{
    // The cast only shares the lookup; the other overload changes nothing.
    return const_cast<Project*>(this)->aufgabeMitId(id);
}

void Project::setStatus(const QUuid& aufgabeId, ProjektAufgabe::Status neu, const QString& kommentar, const QString& quelle)
{
    ProjektAufgabe* a = aufgabeMitId(aufgabeId);
    // Setting the same status again writes no entry and creates no review.
    if (!a || a->status == neu)
        return;
    const Status alt = a->status;
    a->status = neu;
    statusfelderAngleichen(*a, alt, neu);

    Rueckmeldung eintrag = Rueckmeldung::neu(aufgabeId, Rueckmeldung::Typ::statuswechsel, kommentar, quelle);
    eintrag.statusAlt = alt;
    eintrag.statusNeu = neu;
    rueckmeldungen.push_back(eintrag);

    // Four eyes: a task waiting for acceptance gets one open review task.
    const bool offenePruefung = std::ranges::any_of(aufgaben, [&](const ProjektAufgabe& p) {
        return p.prueftFuerId == aufgabeId && p.status != Status::abgenommen;
    });
    // A review task has prueftFuerId set itself, so it never gets a review of its own. Appending
    // may move the tasks in memory, so callers must not use earlier task pointers after this
    // method.
    if (planungAktiv && neu == Status::zurAbnahme && a->art == ProjektAufgabe::Art::task && !a->prueftFuerId
        && !offenePruefung)
        aufgaben.push_back(pruefAufgabeFuer(*a));
}

void Project::pruefTaskEntscheiden(const QUuid& pruefAufgabeId, bool angenommen)
{
    const ProjektAufgabe* pruefung = aufgabeMitId(pruefAufgabeId);
    if (!pruefung || !pruefung->prueftFuerId)
        return;
    // Copied, because the calls below may move or remove the review task.
    const QUuid geprueft = *pruefung->prueftFuerId;
    const QString manuell = QStringLiteral("manuell");
    if (angenommen) {
        setStatus(geprueft, Status::abgenommen, Rueckmeldung::vermerk(Rueckmeldung::Vermerk::abnahmeBestaetigt), manuell);
        setStatus(pruefAufgabeId, Status::abgenommen, QString(), manuell);
    } else {
        setStatus(geprueft, Status::inBearbeitung, Rueckmeldung::vermerk(Rueckmeldung::Vermerk::abnahmeAbgelehnt), manuell);
        // With the review gone, the next time the task is sent for acceptance a fresh one can be
        // created.
        removeAufgabe(pruefAufgabeId);
    }
}

} // namespace kx
