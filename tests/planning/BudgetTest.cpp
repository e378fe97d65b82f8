/*
 * Checks how Budget condenses the tasks of a project, gate, sprint or milestone into a Rollup of
 * plan, remainder, costs and counts, and how ZahlText writes euro amounts. Most cases build tasks
 * with geschaetzt, put them in a Project and pass it to Budget with a pool of persons, which stays
 * empty where no personal rate matters. Estimates are in PT and bookings in hours, so the
 * project's hours per day link the two. The locale test changes a process-wide default and puts it
 * back afterwards.
 */
#include "planning/Budget.h"

#include "base/ZahlText.h"
#include "PlanungTesting.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

Taetigkeit stunden(double h)
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.stunden = h;
    return t;
}

// At 8 hours per day, geschaetzt(10.0, {40}) is a plan of 10 PT with 5 PT booked. A nullopt
// estimate means none at all, which the tests keep apart from an estimate of 0.
ProjektAufgabe geschaetzt(std::optional<double> aufwandPT, std::vector<double> buchungen = {},
                          std::optional<double> restPT = std::nullopt, Status status = Status::geplant)
{
    ProjektAufgabe a = aufgabe(QStringLiteral("Aufgabe"), restPT);
    a.aufwandPT = aufwandPT;
    a.status = status;
    for (double h : buchungen)
        a.taetigkeiten.push_back(stunden(h));
    return a;
}

Project projekt(std::vector<ProjektAufgabe> aufgaben)
{
    Project p = projektMit({});
    p.aufgaben = std::move(aufgaben);
    return p;
}

// The budget of -3 and the rate of 0 must come through unchanged: the rollup reports what the
// project holds, and only the light treats a budget below 0 as none.
TEST(BudgetTest, ProjectWithoutTasksCarriesOnlyItsSettings)
{
    Project p = projekt({});
    p.budgetPT = -3.0;
    p.standardTagessatz = 0.0;
    Budget::Rollup erwartet;
    erwartet.budgetPT = -3.0;
    erwartet.standardSatz = 0.0;
    EXPECT_EQ(Budget::projekt(p, {}), erwartet);
    EXPECT_EQ(Budget::projekt(p, {}).ampel(), Budget::Ampel::keinBudget);
}

// One task in a PT project at 8 hours per day: what it plans and what remains.
TEST(BudgetTest, PlanAndRemainderOfOneTask)
{
    struct Fall {
        const char* was;
        ProjektAufgabe aufgabe;
        double plan;
        double rest;
        int gepflegt;
    };
    // With an estimate, bookings decide first: 40 h are 5 PT and leave 5 of 10 although 9 was
    // entered, while 96 h are 12 PT and the rest stops at 0 instead of -2. Without bookings the
    // entered rest counts, then the status: abgenommen gives 0, zurAbnahme the full plan. Without
    // an estimate only the entered rest is left, and the task is missing from gepflegt.
    const std::vector<Fall> faelle{
        {"bookings beyond the estimate leave no negative rest", geschaetzt(10.0, {48, 48}), 10, 0, 1},
        {"bookings decide over entered rest and status", geschaetzt(10.0, {40}, 9.0, Status::abgenommen), 10, 5, 1},
        {"bookings of 0 hours still decide", geschaetzt(4.0, {0.0}, 1.0), 4, 4, 1},
        {"accepted without bookings or rest", geschaetzt(4.0, {}, std::nullopt, Status::abgenommen), 4, 0, 1},
        {"accepted with entered rest", geschaetzt(4.0, {}, 1.0, Status::abgenommen), 4, 1, 1},
        {"open without bookings or rest keeps its plan", geschaetzt(4.0, {}, std::nullopt, Status::zurAbnahme), 4, 4, 1},
        {"entered rest without bookings", geschaetzt(4.0, {}, 7.0), 4, 7, 1},
        {"no estimate: entered rest only", geschaetzt(std::nullopt, {}, 2.0), 0, 2, 0},
        {"no estimate: bookings are not read", geschaetzt(std::nullopt, {16}), 0, 0, 0},
        {"an estimate of 0 is an estimate", geschaetzt(0.0), 0, 0, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Budget::Rollup r = Budget::projekt(projekt({f.aufgabe}), {});
        EXPECT_DOUBLE_EQ(r.planPT, f.plan);
        EXPECT_DOUBLE_EQ(r.restPT, f.rest);
        EXPECT_EQ(r.gepflegt, f.gepflegt);
        EXPECT_EQ(r.gesamt, 1);
    }
}

TEST(BudgetTest, StoryPointsAndHoursPerDayTakeTheirFallbacks)
{
    ProjektAufgabe fuenfSP = geschaetzt(std::nullopt);
    fuenfSP.storyPoints = 5.0;
    ProjektAufgabe nurPT = geschaetzt(3.0);
    // A factor that is missing, 0 or negative counts as 1, so 5 story points give 5 PT; with 0.5
    // they give 2.5. The 3 PT of the second task are added unscaled.
    for (const auto& [faktor, plan] : std::vector<std::pair<std::optional<double>, double>>{
             {0.5, 2.5 + 3}, {std::nullopt, 5 + 3}, {0.0, 5 + 3}, {-1.0, 5 + 3}}) {
        Project p = projekt({fuenfSP, nurPT});
        p.schaetzEinheit = Schaetzeinheit::storyPoints;
        p.ptProStoryPoint = faktor;
        const Budget::Rollup r = Budget::projekt(p, {});
        EXPECT_DOUBLE_EQ(r.planPT, plan) << faktor.value_or(99);
        EXPECT_EQ(r.gepflegt, 2); // a task without story points counts with its PT
    }
    // Story points are not read while the project estimates in PT.
    EXPECT_EQ(Budget::projekt(projekt({fuenfSP}), {}).gepflegt, 0);

    // 30 booked hours at 6 per day are 5 PT and leave 5 of 10. A missing, zero or negative day
    // length falls back to 8 hours: 30 / 8 = 3.75, leaving 6.25.
    for (const auto& [h, rest] : std::vector<std::pair<std::optional<double>, double>>{
             {6.0, 5}, {std::nullopt, 6.25}, {0.0, 6.25}, {-4.0, 6.25}}) {
        Project p = projekt({geschaetzt(10.0, {30})});
        p.stundenProTag = h;
        EXPECT_DOUBLE_EQ(Budget::projekt(p, {}).restPT, rest) << h.value_or(99);
    }
}

TEST(BudgetTest, DayRatesFollowTheAssigneeThenTheStandardRate)
{
    Person teuer = person(QStringLiteral("Teuer"));
    teuer.tagessatz = 1200.0;
    Person mittel = person(QStringLiteral("Mittel"));
    mittel.tagessatz = 800.0;
    Person null = person(QStringLiteral("Null"));
    null.tagessatz = 0.0;
    Person ohne = person(QStringLiteral("Ohne"));
    Person doppelt = ohne; // a second record with the same id and a rate
    doppelt.tagessatz = 5000.0;
    const std::vector<Person> pool{teuer, mittel, null, ohne, doppelt};

    Project p = projektMit({});
    const Beteiligter verknuepft = beteiligter(QStringLiteral("Mittel im Projekt"), mittel.id);
    const Beteiligter extern_ = beteiligter(QStringLiteral("Extern"));
    p.beteiligte = {verknuepft, extern_};
    p.standardTagessatz = 900.0;

    struct Fall {
        const char* was;
        std::optional<QUuid> zugewiesen;
        std::optional<QUuid> verantwortlich;
        double satz;
    };
    // An assignee who is not in the pool leads to the standard rate of 900, though the responsible
    // person would bring 1200; that person is asked only when no assignee is set. A rate of 0
    // counts like a missing one and also ends at 900.
    const std::vector<Fall> faelle{
        {"assignee's rate", mittel.id, teuer.id, 800},
        {"responsible person without assignee", std::nullopt, teuer.id, 1200},
        {"assignee outside the pool: no fallback to the responsible", QUuid::createUuid(), teuer.id, 900},
        {"rate 0", null.id, std::nullopt, 900},
        {"no rate; the search stops at the first match", ohne.id, std::nullopt, 900},
        {"nobody", std::nullopt, std::nullopt, 900},
        {"participant linked to a pool person", verknuepft.id, std::nullopt, 800},
        {"external participant", extern_.id, teuer.id, 900},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A plan of 2 PT with 8 booked hours leaves 1 PT. At a rate of 800 the plan costs 1600 and
        // the rest 800, so 800 have been used.
        ProjektAufgabe a = geschaetzt(2.0, {8});
        a.zugewiesenId = f.zugewiesen;
        a.verantwortlichId = f.verantwortlich;
        EXPECT_DOUBLE_EQ(Budget::satz(a, p, pool), f.satz);
        p.aufgaben = {a};
        const Budget::Rollup r = Budget::projekt(p, pool);
        EXPECT_DOUBLE_EQ(r.planKosten, 2 * f.satz);
        EXPECT_DOUBLE_EQ(r.restKosten, 1 * f.satz);
        EXPECT_DOUBLE_EQ(r.verbrauchtKosten(), f.satz);
    }

    // With neither a personal nor a standard rate the rate is 0, and the 2 planned PT cost
    // nothing.
    p.standardTagessatz.reset();
    ProjektAufgabe a = geschaetzt(2.0);
    a.zugewiesenId = ohne.id;
    p.aufgaben = {a};
    EXPECT_DOUBLE_EQ(Budget::satz(a, p, pool), 0.0);
    EXPECT_DOUBLE_EQ(Budget::projekt(p, pool).planKosten, 0.0);
}

TEST(BudgetTest, ScopesPickTheirTasksAndBudgets)
{
    Project p = projektMit({});
    p.budgetPT = 50.0;
    p.gates = {gate(QStringLiteral("G1")), gate(QStringLiteral("G2"))};
    p.gates[0].budgetPT = 5.0;
    Sprint sprint;
    sprint.id = QUuid::createUuid();
    p.sprints = {sprint};

    ProjektAufgabe meilenstein = geschaetzt(1.0);
    meilenstein.art = Art::milestone;
    meilenstein.budgetPT = 8.0;
    meilenstein.gateId = p.gates[0].id;
    ProjektAufgabe vorarbeit = geschaetzt(3.0);
    vorarbeit.gateId = p.gates[0].id;
    vorarbeit.sprintId = sprint.id;
    vorarbeit.abhaengigkeiten = {QUuid::createUuid(), meilenstein.id};
    // The appointment belongs to the gate, the sprint and the milestone's dependants alike; its 40
    // PT would stand out in any sum that failed to skip it.
    ProjektAufgabe termin = geschaetzt(40.0);
    termin.art = Art::termin;
    termin.gateId = p.gates[0].id;
    termin.sprintId = sprint.id;
    termin.abhaengigkeiten = {meilenstein.id};
    ProjektAufgabe ohneEstimate = geschaetzt(std::nullopt, {}, 2.0);
    ohneEstimate.sprintId = sprint.id;
    ProjektAufgabe einsam = geschaetzt(std::nullopt);
    einsam.art = Art::milestone;
    einsam.budgetPT = 0.0;
    p.aufgaben = {meilenstein, vorarbeit, termin, ohneEstimate, einsam};

    const auto pruefe = [](const Budget::Rollup& r, std::optional<double> budget, double plan, int gepflegt, int gesamt) {
        EXPECT_EQ(r.budgetPT, budget);
        EXPECT_DOUBLE_EQ(r.planPT, plan);
        EXPECT_EQ(r.gepflegt, gepflegt);
        EXPECT_EQ(r.gesamt, gesamt);
    };
    {
        SCOPED_TRACE("project: every task but the appointment");
        // 1 + 3 PT make 4. The two tasks without an estimate raise gesamt to 4 but not gepflegt.
        pruefe(Budget::projekt(p, {}), 50.0, 4, 2, 4);
    }
    {
        SCOPED_TRACE("gate: its own tasks and budget");
        pruefe(Budget::gate(p.gates[0], p, {}), 5.0, 4, 2, 2);
        // G2 has no budget of its own and does not inherit the project's 50.
        pruefe(Budget::gate(p.gates[1], p, {}), std::nullopt, 0, 0, 0);
    }
    {
        SCOPED_TRACE("sprint: never a budget");
        // vorarbeit plans 3 PT and ohneEstimate has just an entered rest of 2, hence a plan of 3
        // but a rest of 3 + 2 = 5.
        const Budget::Rollup r = Budget::sprint(sprint, p, {});
        pruefe(r, std::nullopt, 3, 1, 2);
        EXPECT_DOUBLE_EQ(r.restPT, 5.0);
        EXPECT_EQ(r.ampel(), Budget::Ampel::keinBudget);
    }
    {
        SCOPED_TRACE("milestone: its dependants without itself");
        pruefe(Budget::meilenstein(meilenstein, p, {}), 8.0, 3, 1, 1);
    }
    {
        SCOPED_TRACE("milestone nobody depends on: itself");
        pruefe(Budget::meilenstein(einsam, p, {}), 0.0, 0, 0, 1);
        // The project holds its own copies of the tasks, so the estimate is set on the copy in p;
        // changing einsam would not reach the rollup.
        p.aufgaben[4].aufwandPT = 2.0;
        pruefe(Budget::meilenstein(p.aufgaben[4], p, {}), 0.0, 2, 1, 1);
    }
}

TEST(BudgetTest, LightAndDerivedFigures)
{
    struct Fall {
        std::optional<double> budget;
        double plan;
        Budget::Ampel ampel;
    };
    using A = Budget::Ampel;
    // The light compares plan with budget: 9 of 10 is already eng, 8.9 is not, exactly 10 is still
    // eng and 10.1 is ueberzogen. A budget of 0 or less counts as none, so there is no load to
    // divide out either.
    const std::vector<Fall> faelle{
        {10, 10, A::eng}, {10, 9, A::eng}, {10, 8.9, A::imRahmen}, {10, 10.1, A::ueberzogen},
        {10, 0, A::imRahmen}, {0, 5, A::keinBudget}, {-2, 5, A::keinBudget}, {std::nullopt, 5, A::keinBudget},
    };
    for (const Fall& f : faelle) {
        Budget::Rollup r;
        r.budgetPT = f.budget;
        r.planPT = f.plan;
        EXPECT_EQ(r.ampel(), f.ampel) << f.budget.value_or(-99) << " / " << f.plan;
        EXPECT_EQ(r.auslastung().has_value(), f.ampel != A::keinBudget);
    }

    // The rest of 6 exceeds the plan of 4, so the used PT and costs stop at 0 instead of becoming
    // -2 and -200. The load is plan over budget, 4 / 20, and ignores the rest.
    Budget::Rollup r;
    r.budgetPT = 20.0;
    r.planPT = 4.0;
    r.restPT = 6.0;
    r.planKosten = 100.0;
    r.restKosten = 300.0;
    EXPECT_DOUBLE_EQ(*r.auslastung(), 0.2);
    EXPECT_DOUBLE_EQ(r.verbrauchtPT(), 0.0);
    EXPECT_DOUBLE_EQ(r.verbrauchtKosten(), 0.0);
    // A budget in money needs both a budget in PT and a standard rate above 0, as in 20 * 900 =
    // 18000; if either is missing the result is nullopt, not 0.
    EXPECT_EQ(r.budgetKosten(), std::nullopt);
    r.standardSatz = 0.0;
    EXPECT_EQ(r.budgetKosten(), std::nullopt);
    r.standardSatz = 900.0;
    EXPECT_EQ(r.budgetKosten(), 18000.0);
    r.budgetPT.reset();
    EXPECT_EQ(r.budgetKosten(), std::nullopt);

    EXPECT_EQ(Budget::uiLabel(A::ueberzogen), QStringLiteral("überzogen"));
    EXPECT_EQ(Budget::uiLabel(A::keinBudget), QStringLiteral("kein Budget"));
}

// The default locale is shared by the whole process, so one left behind would change number texts
// in later tests. The default-constructed m_vorher takes the locale in force when the fixture is
// built, before the test body runs, and TearDown restores it even after a failed check.
class EuroText : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(m_vorher); }

private:
    QLocale m_vorher;
};

TEST_F(EuroText, RoundsHalfToEvenAndGroupsInTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A tie goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -1234567.5 ends in 568.
    // When -0.4 rounds to zero it also loses its minus sign.
    const std::vector<std::pair<double, QString>> deutsch{
        {12345.6, QStringLiteral("12.346 €")}, {2.5, QStringLiteral("2 €")},   {3.5, QStringLiteral("4 €")},
        {-2.5, QStringLiteral("-2 €")},        {0.4, QStringLiteral("0 €")},   {-0.4, QStringLiteral("0 €")},
        {-1234567.5, QStringLiteral("-1.234.568 €")}, {27000, QStringLiteral("27.000 €")},
    };
    for (const auto& [betrag, text] : deutsch)
        EXPECT_EQ(ZahlText::euro(betrag), text) << betrag;

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ZahlText::euro(12345.6), QStringLiteral("12,346 €"));
    // The C locale leaves grouping out by default; amounts are grouped anyway.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ZahlText::euro(27000.0), QStringLiteral("27,000 €"));
}

} // namespace
} // namespace kx
