#include "model/DailyTodoLogic.h"

namespace kx::DailyTodoLogic {

namespace {

// The first moment that a time filter no longer covers; none for the others.
std::optional<Date> grenze(const TodoFilter& filter, const QDateTime& jetzt)
{
    const QDate heute = jetzt.date();
    switch (filter.art) {
    case TodoFilter::Art::heute: return Date::fromDateTime(heute.addDays(1).startOfDay());
    case TodoFilter::Art::woche: return Date::fromDateTime(heute.addDays(7).startOfDay());
    default: return std::nullopt;
    }
}

bool zeitFilter(const TodoFilter& f)
{
    return f.art == TodoFilter::Art::heute || f.art == TodoFilter::Art::woche;
}

} // namespace

std::vector<const LoseAufgabe*> loseGefiltert(const std::vector<LoseAufgabe>& aufgaben, const TodoFilter& filter,
                                              const QDateTime& jetzt)
{
    const auto bis = grenze(filter, jetzt);
    std::vector<const LoseAufgabe*> out;
    for (const LoseAufgabe& a : aufgaben) {
        bool behalten = false;
        switch (filter.art) {
        case TodoFilter::Art::erledigt: behalten = a.erledigt; break;
        case TodoFilter::Art::offen: behalten = !a.erledigt; break;
        case TodoFilter::Art::kontext: behalten = !a.erledigt && a.kontext == filter.kontext; break;
        case TodoFilter::Art::heute:
        case TodoFilter::Art::woche: behalten = !a.erledigt && a.faellig && *a.faellig < *bis; break;
        }
        if (behalten)
            out.push_back(&a);
    }
    return out;
}

int projektAnzahl(const std::vector<const Project*>& projects, const TodoFilter& filter,
                  const std::optional<Person>& nurFuer, const QDateTime& jetzt)
{
    if (filter.art == TodoFilter::Art::erledigt || filter.art == TodoFilter::Art::kontext)
        return 0;
    const auto bis = grenze(filter, jetzt);
    int n = 0;
    for (const Project* p : projects) {
        for (const ProjektAufgabe& a : p->aufgaben) {
            if (a.art != ProjektAufgabe::Art::task || a.status == ProjektAufgabe::Status::abgenommen)
                continue;
            if (nurFuer && !p->gehoert(a, *nurFuer))
                continue;
            if (zeitFilter(filter)) {
                std::optional<Date> faellig = a.faellig;
                if (!faellig && a.gateId)
                    for (const ProjektGate& g : p->gates)
                        if (g.id == *a.gateId)
                            faellig = g.zieldatum;
                if (!faellig || !(*faellig < *bis))
                    continue;
            }
            ++n;
        }
    }
    return n;
}

} // namespace kx::DailyTodoLogic
