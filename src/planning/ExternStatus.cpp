/*
 * Finds the participants outside the pool who still hold open tasks. externe() matches each of
 * them against the project's tasks, counts the overdue ones by calendar day and measures the
 * silence from the newest feedback on exactly those tasks, then sorts by that silence.
 */
#include "planning/ExternStatus.h"

#include "model/TextMatch.h"
#include "planning/Kalendertag.h"

#include <QSet>

#include <algorithm>

namespace kx::Arbeitspool {

namespace {

bool istExtern(const Beteiligter& b)
{
    return !b.personId && !b.name.isEmpty();
}

// A set responsible id names the participant alone; only without it does
// the free text count. An assignment books the task in any case.
bool gebuchtAuf(const ProjektAufgabe& a, const Beteiligter& b)
{
    if (a.zugewiesenId == b.id || a.verantwortlichId == b.id)
        return true;
    return !a.verantwortlichId && TextMatch::nennt(a.verantwortlich, b.name);
}

std::optional<Date> letzteRueckmeldung(const Project& projekt, const std::vector<ProjektAufgabe>& tasks)
{
    QSet<QUuid> ids;
    for (const ProjektAufgabe& a : tasks)
        ids.insert(a.id);
    std::optional<Date> letzte;
    for (const Rueckmeldung& r : projekt.rueckmeldungen) {
        // Feedback on other tasks is ignored, even when it is newer.
        if (ids.contains(r.aufgabeId) && (!letzte || r.datum > *letzte))
            letzte = r.datum;
    }
    return letzte;
}

} // namespace

std::vector<ExternStatus> externe(const Project& projekt, const Date& heute)
{
    const QDate heuteTag = Kalendertag::von(heute);
    std::vector<ExternStatus> liste;
    for (const Beteiligter& b : projekt.beteiligte) {
        if (!istExtern(b))
            continue;
        ExternStatus s{.beteiligter = b};
        for (const ProjektAufgabe& a : projekt.aufgaben) {
            const bool offen = a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabe::Status::abgenommen;
            if (offen && gebuchtAuf(a, b))
                s.gebuchteTasks.push_back(a);
        }
        // This skip is what keeps gebuchteTasks non-empty in the result.
        if (s.gebuchteTasks.empty())
            continue;
        s.ueberfaellig = int(std::ranges::count_if(s.gebuchteTasks, [&](const ProjektAufgabe& a) {
            // Compares days, not instants: a task due earlier today is not overdue yet, and one
            // without a due date does not count.
            return a.faellig && Kalendertag::von(*a.faellig) < heuteTag;
        }));
        if (const std::optional<Date> letzte = letzteRueckmeldung(projekt, s.gebuchteTasks))
            s.stillSeitAT = arbeitstage(*letzte, heute);
        liste.push_back(std::move(s));
    }
    // Descending; no feedback at all counts as 0 here and so sorts behind anyone silent for a
    // working day or more. Ties keep the project's order.
    std::ranges::stable_sort(liste, std::greater<>(), [](const ExternStatus& s) { return s.stillSeitAT.value_or(0); });
    return liste;
}

} // namespace kx::Arbeitspool
