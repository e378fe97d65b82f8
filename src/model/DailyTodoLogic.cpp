/*
 * Selects and orders what the daily list shows, for loose to-dos and for project tasks. The filter
 * and the current time first become an exclusive upper bound, which exists for the two window
 * filters only. Loose to-dos are then tested in behaelt, project tasks in fuerJedeOffene; the list
 * and the count of project tasks both run through the latter, so they agree for the same
 * arguments. Results are pointers into the caller's vectors, sorted stably.
 */
#include "model/DailyTodoLogic.h"

#include <algorithm>

namespace kx::DailyTodoLogic {

namespace {

// The first moment that a time filter no longer covers; none for the others.
// Calendar days, so a day with a clock change is 23 or 25 hours long.
std::optional<Date> grenze(const TodoFilter& filter, const QDateTime& jetzt)
{
    // The bound is a local midnight: with jetzt on 10 March at 15:00, heute ends at 11 March 00:00
    // and woche at 17 March 00:00.
    const QDate heute = jetzt.toLocalTime().date();
    switch (filter.art) {
    case TodoFilter::Art::heute: return Date::fromDateTime(heute.addDays(1).startOfDay());
    case TodoFilter::Art::woche: return Date::fromDateTime(heute.addDays(7).startOfDay());
    default: return std::nullopt;
    }
}

bool keineProjektAufgaben(const TodoFilter& f)
{
    return f.art == TodoFilter::Art::erledigt || f.art == TodoFilter::Art::kontext;
}

bool behaelt(const LoseAufgabe& a, const TodoFilter& filter, const std::optional<Date>& bis)
{
    switch (filter.art) {
    case TodoFilter::Art::erledigt: return a.erledigt;
    case TodoFilter::Art::offen: return !a.erledigt;
    case TodoFilter::Art::kontext: return !a.erledigt && a.kontext == filter.kontext;
    case TodoFilter::Art::heute:
    // Dereferencing bis relies on the caller having built it from this same filter, as grenze
    // gives a value for exactly these two cases. A to-do without a due date is in neither window.
    case TodoFilter::Art::woche: return !a.erledigt && a.faellig && *a.faellig < *bis;
    }
    return false;
}

// An absent date sorts after every present one.
bool frueher(const std::optional<Date>& a, const std::optional<Date>& b)
{
    // Two absent dates count as equal, which keeps the strict weak ordering std::stable_sort
    // needs.
    if (!a)
        return false;
    return !b || *a < *b;
}

// The later date first; an absent one after every present one.
bool spaeter(const std::optional<Date>& a, const std::optional<Date>& b)
{
    if (!a)
        return false;
    // Only the date comparison is reversed; calling frueher with swapped arguments would move
    // absent dates to the front.
    return !b || *b < *a;
}

// Calls f(project, task) for each task the filter keeps, in walk order.
template<class F>
void fuerJedeOffene(const std::vector<const Project*>& projects, const TodoFilter& filter,
                    const std::optional<Person>& nurFuer, const QDateTime& jetzt, F&& f)
{
    if (keineProjektAufgaben(filter))
        return;
    const auto bis = grenze(filter, jetzt);
    for (const Project* p : projects) {
        for (const ProjektAufgabe& a : p->aufgaben) {
            if (a.art != ProjektAufgabe::Art::task || a.status == ProjektAufgabe::Status::abgenommen)
                continue;
            if (nurFuer && !p->gehoert(a, *nurFuer))
                continue;
            // Under offen there is no bound, so tasks without any deadline are kept too.
            if (bis) {
                const auto frist = wirksameFrist(*p, a);
                if (!frist || !(*frist < *bis))
                    continue;
            }
            f(*p, a);
        }
    }
}

} // namespace

std::optional<Date> wirksameFrist(const Project& projekt, const ProjektAufgabe& aufgabe)
{
    // The task's own date wins over the gate's. With neither date nor gate the empty faellig is
    // returned, and a gateId that matches no gate ends in nullopt below.
    if (aufgabe.faellig || !aufgabe.gateId)
        return aufgabe.faellig;
    for (const ProjektGate& g : projekt.gates)
        if (g.id == *aufgabe.gateId)
            return g.zieldatum;
    return std::nullopt;
}

std::vector<const LoseAufgabe*> loseGefiltert(const std::vector<LoseAufgabe>& aufgaben, const TodoFilter& filter,
                                              const QDateTime& jetzt)
{
    const auto bis = grenze(filter, jetzt);
    std::vector<const LoseAufgabe*> out;
    for (const LoseAufgabe& a : aufgaben)
        if (behaelt(a, filter, bis))
            out.push_back(&a);
    if (filter.art == TodoFilter::Art::erledigt)
        std::stable_sort(out.begin(), out.end(), [](const LoseAufgabe* a, const LoseAufgabe* b) {
            return spaeter(a->erledigtAm, b->erledigtAm);
        });
    else
        std::stable_sort(out.begin(), out.end(),
                         [](const LoseAufgabe* a, const LoseAufgabe* b) { return frueher(a->faellig, b->faellig); });
    return out;
}

std::vector<ProjektTreffer> projektGefiltert(const std::vector<const Project*>& projects, const TodoFilter& filter,
                                             const std::optional<Person>& nurFuer, const QDateTime& jetzt)
{
    std::vector<ProjektTreffer> out;
    fuerJedeOffene(projects, filter, nurFuer, jetzt,
                   [&](const Project& p, const ProjektAufgabe& a) { out.push_back({&p, &a}); });
    std::stable_sort(out.begin(), out.end(), [](const ProjektTreffer& a, const ProjektTreffer& b) {
        // Sorts by the own date although the window was tested with the effective one: a task let
        // in by its gate's date comes after the dated ones.
        return frueher(a.aufgabe->faellig, b.aufgabe->faellig);
    });
    return out;
}

int projektAnzahl(const std::vector<const Project*>& projects, const TodoFilter& filter,
                  const std::optional<Person>& nurFuer, const QDateTime& jetzt)
{
    int n = 0;
    fuerJedeOffene(projects, filter, nurFuer, jetzt, [&](const Project&, const ProjektAufgabe&) { ++n; });
    return n;
}

} // namespace kx::DailyTodoLogic
