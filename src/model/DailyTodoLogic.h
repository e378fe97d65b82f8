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

// One open task of a project on the daily list. Both point into the list the
// function was given and stay valid until that list changes.
struct ProjektTreffer {
    const Project* projekt = nullptr;
    const ProjektAufgabe* aufgabe = nullptr;
};

// What the daily list shows for a filter, from the loose to-dos and the
// projects' tasks. The day windows start at local midnight of "jetzt" and
// end one and seven calendar days later; overdue items fall into both.
namespace DailyTodoLogic {

// The loose to-dos a filter keeps: under "Erledigt" latest done first (no
// date last), else earliest due first (no date last); ties keep list order.
std::vector<const LoseAufgabe*> loseGefiltert(const std::vector<LoseAufgabe>& aufgaben, const TodoFilter& filter,
                                              const QDateTime& jetzt);

// The open project tasks a filter keeps: tasks only (no milestone, topic or
// appointment) not yet accepted, within a time window by their own date or
// else their gate's target date; with a person, only the tasks that belong
// to it. The context filters and "Erledigt" keep none. Ordered by the task's
// own due date (none last); ties keep project order, then task order.
std::vector<ProjektTreffer> projektGefiltert(const std::vector<const Project*>& projects, const TodoFilter& filter,
                                             const std::optional<Person>& nurFuer, const QDateTime& jetzt);

// How many tasks projektGefiltert() keeps, without ordering them.
int projektAnzahl(const std::vector<const Project*>& projects, const TodoFilter& filter,
                  const std::optional<Person>& nurFuer, const QDateTime& jetzt);

// The effective due date of a task: its own, else its gate's target date.
std::optional<Date> wirksameFrist(const Project& projekt, const ProjektAufgabe& aufgabe);

} // namespace DailyTodoLogic
} // namespace kx
