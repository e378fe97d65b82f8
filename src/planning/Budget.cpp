/*
 * Each roll-up here picks a set of entries and a budget and feeds the entries one by one into a
 * Summe. That estimates the effort of an entry, derives what is left of it, prices both at the
 * same day rate and adds them to a Rollup. The Rollup stores just the sums, counts, budget and
 * standard rate; light, usage ratio and consumed amounts are worked out from these when asked for.
 */
#include "planning/Budget.h"

#include "planning/Aufwand.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

struct Schaetzung {
    double planPT = 0.0;
    // Keeps an entered estimate of 0 apart from no estimate at all; planPT is 0 in both cases.
    bool geschaetzt = false;
};

Schaetzung schaetzung(const ProjektAufgabe& a, const Project& p)
{
    // Points count only in a project that estimates in them: 5 points at 0.5 PT each give 2.5 PT.
    // A task without points there falls through to its person-days.
    if (p.schaetzEinheit == Schaetzeinheit::storyPoints && a.storyPoints)
        return {*a.storyPoints * p.effektivePtProStoryPoint(), true};
    if (a.aufwandPT)
        return {*a.aufwandPT, true};
    return {};
}

double restPT(const ProjektAufgabe& a, const Schaetzung& s, double stundenProTag)
{
    // An unestimated task can still carry an entered remainder, so the summed restPT may exceed
    // planPT.
    if (!s.geschaetzt)
        return a.restaufwandPT.value_or(0.0);
    // Booked hours decide over the entered remainder and the status.
    if (!a.taetigkeiten.empty())
        return std::max(s.planPT - a.geleistetePT(stundenProTag), 0.0);
    if (a.restaufwandPT)
        return *a.restaufwandPT;
    // With neither bookings nor a remainder the status decides all or nothing: an accepted task
    // has nothing left, any other its full plan.
    return a.status == ProjektAufgabe::Status::abgenommen ? 0.0 : s.planPT;
}

// Holds references to the project and the persons, so it must not outlive the roll-up call that
// creates it.
class Summe {
public:
    Summe(const Project& p, const std::vector<Person>& personen, std::optional<double> budgetPT)
        : m_projekt(p), m_personen(personen), m_stundenProTag(p.effektiveStundenProTag())
    {
        m_r.budgetPT = budgetPT;
        m_r.standardSatz = p.standardTagessatz;
    }

    void add(const ProjektAufgabe& a)
    {
        // Leaves before the counters, so an appointment touches neither the sums nor gesamt.
        if (a.art == ProjektAufgabe::Art::termin)
            return;
        ++m_r.gesamt;
        const Schaetzung s = schaetzung(a, m_projekt);
        if (s.geschaetzt)
            ++m_r.gepflegt;
        const double rest = restPT(a, s, m_stundenProTag);
        // One rate prices plan and remainder alike, so their cost difference is the consumed
        // effort at that same rate.
        const double rate = Budget::satz(a, m_projekt, m_personen);
        m_r.planPT += s.planPT;
        m_r.restPT += rest;
        m_r.planKosten += s.planPT * rate;
        m_r.restKosten += rest * rate;
    }

    // Refers into the Summe; the callers return a Rollup by value and so copy it before their
    // local Summe ends.
    const Budget::Rollup& ergebnis() const { return m_r; }

private:
    const Project& m_projekt;
    const std::vector<Person>& m_personen;
    double m_stundenProTag;
    Budget::Rollup m_r;
};

} // namespace

QString Budget::uiLabel(Ampel ampel)
{
    switch (ampel) {
    case Ampel::keinBudget: return QCoreApplication::translate("Budget", "kein Budget");
    case Ampel::imRahmen: return QCoreApplication::translate("Budget", "im Rahmen");
    case Ampel::eng: return QCoreApplication::translate("Budget", "eng");
    case Ampel::ueberzogen: return QCoreApplication::translate("Budget", "überzogen");
    }
    return {};
}

QString Budget::icon(Ampel ampel)
{
    switch (ampel) {
    case Ampel::keinBudget: return QStringLiteral("minus.circle");
    case Ampel::imRahmen: return QStringLiteral("checkmark.circle.fill");
    case Ampel::eng: return QStringLiteral("exclamationmark.circle.fill");
    case Ampel::ueberzogen: return QStringLiteral("exclamationmark.triangle.fill");
    }
    return {};
}

Budget::Ampel Budget::Rollup::ampel() const
{
    const std::optional<double> q = auslastung();
    if (!q)
        return Ampel::keinBudget;
    // Exactly 100 % is still eng. With a budget of 10 PT, a plan of 8 is imRahmen, 9 and 10 are
    // eng, 10.5 is ueberzogen.
    if (*q > 1.0)
        return Ampel::ueberzogen;
    return *q >= 0.9 ? Ampel::eng : Ampel::imRahmen;
}

std::optional<double> Budget::Rollup::auslastung() const
{
    // Written as a negated comparison so that a NaN budget is turned away along with 0 and
    // negative ones before the division.
    if (!budgetPT || !(*budgetPT > 0.0))
        return std::nullopt;
    return planPT / *budgetPT;
}

double Budget::Rollup::verbrauchtPT() const
{
    // The floor applies to the totals, not to each task. A task with plan 5 and rest 2 beside an
    // unestimated one with rest 4 gives 5 - 6, hence 0.
    return std::max(planPT - restPT, 0.0);
}

double Budget::Rollup::verbrauchtKosten() const
{
    return std::max(planKosten - restKosten, 0.0);
}

std::optional<double> Budget::Rollup::budgetKosten() const
{
    if (!budgetPT || !standardSatz || !(*standardSatz > 0.0))
        return std::nullopt;
    return *budgetPT * *standardSatz;
}

double Budget::satz(const ProjektAufgabe& aufgabe, const Project& projekt, const std::vector<Person>& personen)
{
    if (const std::optional<QUuid> id = Aufwand::personId(aufgabe, projekt)) {
        // Only the first person with the id counts, even without a rate.
        const auto person = std::ranges::find(personen, *id, &Person::id);
        // A missing rate and a rate of 0 are treated alike, and the dereference below relies on
        // this test having found a value.
        if (person != personen.end() && person->tagessatz.value_or(0.0) > 0.0)
            return *person->tagessatz;
    }
    return projekt.standardTagessatz.value_or(0.0);
}

Budget::Rollup Budget::projekt(const Project& projekt, const std::vector<Person>& personen)
{
    Summe summe(projekt, personen, projekt.budgetPT);
    for (const ProjektAufgabe& a : projekt.aufgaben)
        summe.add(a);
    return summe.ergebnis();
}

Budget::Rollup Budget::gate(const ProjektGate& gate, const Project& projekt, const std::vector<Person>& personen)
{
    Summe summe(projekt, personen, gate.budgetPT);
    // An entry without a gate does not match, because an empty optional is unequal to any id.
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.gateId == gate.id)
            summe.add(a);
    return summe.ergebnis();
}

Budget::Rollup Budget::gate(const ProjektGate& gate, const Project& projekt, const std::vector<Person>& personen,
                            const std::vector<const ProjektAufgabe*>& eintraege)
{
    Summe summe(projekt, personen, gate.budgetPT);
    // The list is taken as given: gate membership is not checked again, and the pointers must be
    // non-null and still point at live entries.
    for (const ProjektAufgabe* a : eintraege)
        summe.add(*a);
    return summe.ergebnis();
}

Budget::Rollup Budget::sprint(const Sprint& sprint, const Project& projekt, const std::vector<Person>& personen)
{
    // Without a budget the light of a sprint is keinBudget, whatever its plan.
    Summe summe(projekt, personen, std::nullopt);
    for (const ProjektAufgabe& a : projekt.aufgabenImSprint(sprint.id))
        summe.add(a);
    return summe.ergebnis();
}

Budget::Rollup Budget::meilenstein(const ProjektAufgabe& meilenstein, const Project& projekt, const std::vector<Person>& personen)
{
    Summe summe(projekt, personen, meilenstein.budgetPT);
    bool abhaengige = false;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        // Looks at direct dependencies only; a task that depends on one of these dependents is not
        // pulled in.
        if (std::ranges::find(a.abhaengigkeiten, meilenstein.id) != a.abhaengigkeiten.end()) {
            summe.add(a);
            abhaengige = true;
        }
    }
    // The milestone's own effort counts just when nothing depends on it, while its budget applies
    // either way.
    if (!abhaengige)
        summe.add(meilenstein);
    return summe.ergebnis();
}

} // namespace kx
