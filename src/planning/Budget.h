#pragma once

#include "model/Person.h"
#include "model/Project.h"

#include <QString>

#include <optional>
#include <vector>

// Budget roll-ups: planned and remaining person-days (PT) and what they cost
// at the assignees' day rates, for a project, a gate, a sprint or a
// milestone, measured against the scope's budget. Pure functions over copies
// of the records; views recompute them at every drawing.
namespace kx::Budget {

// The budget light, compared on the planned effort (not the remaining one).
enum class Ampel { keinBudget, imRahmen, eng, ueberzogen };

// "kein Budget", "im Rahmen", "eng", "überzogen"; the German text is the lookup key.
QString uiLabel(Ampel ampel);
// Symbol name of the light.
QString icon(Ampel ampel);

struct Rollup {
    std::optional<double> budgetPT; // the scope's budget as stored; none for a sprint
    double planPT = 0.0;
    double restPT = 0.0;
    double planKosten = 0.0; // euros
    double restKosten = 0.0;
    std::optional<double> standardSatz; // the project's standard day rate as stored
    int gepflegt = 0; // counted tasks with an estimate
    int gesamt = 0;   // counted tasks: all but appointments

    Ampel ampel() const;
    // planPT / budgetPT; only for a budget above 0.
    std::optional<double> auslastung() const;
    double verbrauchtPT() const;     // max(planPT - restPT, 0)
    double verbrauchtKosten() const; // max(planKosten - restKosten, 0)
    // budgetPT × standardSatz; only when both are set and the rate is above 0.
    std::optional<double> budgetKosten() const;

    bool operator==(const Rollup&) const = default;
};

// The day rate a task of the project is priced at: its person's rate when
// set and above 0, else the project's standard rate, else 0.
double satz(const ProjektAufgabe& aufgabe, const Project& projekt, const std::vector<Person>& personen);

Rollup projekt(const Project& projekt, const std::vector<Person>& personen);
Rollup gate(const ProjektGate& gate, const Project& projekt, const std::vector<Person>& personen);
// The same over the gate's entries already picked out of the project.
Rollup gate(const ProjektGate& gate, const Project& projekt, const std::vector<Person>& personen,
            const std::vector<const ProjektAufgabe*>& eintraege);
Rollup sprint(const Sprint& sprint, const Project& projekt, const std::vector<Person>& personen);
// The tasks that depend on the milestone, or the milestone alone when none does.
Rollup meilenstein(const ProjektAufgabe& meilenstein, const Project& projekt, const std::vector<Person>& personen);

} // namespace kx::Budget
