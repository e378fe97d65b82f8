#pragma once

#include "model/AufgabenKontext.h"
#include "model/LoseAufgabe.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace kx {

// A filter of the daily list: one of the four time filters, or the open
// loose to-dos of one context.
struct TodoFilter {
    enum class Art { kontext, heute, woche, offen, erledigt };
    Art art = Art::offen;
    AufgabenKontext kontext = AufgabenKontext::intern; // only for Art::kontext

    static TodoFilter zeit(Art art) { return {art, AufgabenKontext::intern}; }
    static TodoFilter fuer(AufgabenKontext k) { return {Art::kontext, k}; }
    bool operator==(const TodoFilter& o) const { return art == o.art && (art != Art::kontext || kontext == o.kontext); }
};

// What the daily list shows for a filter, counted from the loose to-dos and
// the projects' tasks.
namespace DailyTodoLogic {

// The loose to-dos a filter keeps, in their order.
std::vector<const LoseAufgabe*> loseGefiltert(const std::vector<LoseAufgabe>& aufgaben, const TodoFilter& filter,
                                              const QDateTime& jetzt);
// The number of open project tasks a filter keeps: tasks only (no milestone,
// topic or appointment) not yet accepted, due by their own date or their
// gate's target date; with a person, only the tasks that belong to it.
// The context filters and "Erledigt" keep none.
int projektAnzahl(const std::vector<const Project*>& projects, const TodoFilter& filter,
                  const std::optional<Person>& nurFuer, const QDateTime& jetzt);

} // namespace DailyTodoLogic
} // namespace kx
