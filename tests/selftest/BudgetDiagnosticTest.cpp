/*
 * Checks the budget and the evaluation report in-process for small projects built by hand. A test
 * fills a Project, stores it as the only entry of the projects file, and lets the diagnostic find
 * it again by name and print it. The first test varies method and content to see which sections
 * appear; the second looks at the evaluation when no work is finished. Most checks look for
 * fragments, so a missing section is asserted as explicitly as a present one.
 */
#include "selftest/BewertungDiagnostic.h"
#include "selftest/BudgetDiagnostic.h"

#include "PlanungsDaten.h"
#include "base/Paths.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

class BudgetDiagnosticTest : public test::IsolatedTest {
protected:
    static Lauf budgettest(const Project& p)
    {
        // The stored list holds just this project, so the lookup by name cannot land on another
        // one, although the projects from projekt() all share one name and id.
        speichere(Paths::projectsFile(), std::vector<Project>{p});
        return laufe([&](std::ostream& out) { return BudgetDiagnostic::run(p.name, out); });
    }

    static Project projekt(Projektmethode methode)
    {
        Project p;
        p.id = QStringLiteral("p");
        p.name = QStringLiteral("Projekt");
        p.methode = methode;
        return p;
    }
};

// Which sections a stored project gets depends on its method and its content.
TEST_F(BudgetDiagnosticTest, SectionsFollowMethodAndContent)
{
    // Plan minus rest would be 1.0 - 3.0 = -2.0 PT; the reports below expect 0.0 PT as consumed
    // instead of a negative figure.
    ProjektAufgabe ueberbucht{.id = QUuid::createUuid(), .titel = QStringLiteral("Überbucht")};
    ueberbucht.aufwandPT = 1.0;
    ueberbucht.restaufwandPT = 3.0;

    Project wasserfall = projekt(Projektmethode::wasserfall);
    wasserfall.aufgaben = {ueberbucht};
    Project scrum = projekt(Projektmethode::scrum);
    scrum.gates = {ProjektGate{.id = QUuid::createUuid(), .name = QStringLiteral("G1")}};
    Project hybrid = projekt(Projektmethode::hybrid);
    // The gates are stored against their order, 2 before 1. The check for G0 directly under the
    // heading therefore fails if the report keeps the stored order.
    hybrid.gates = {ProjektGate{.id = QUuid::createUuid(), .reihenfolge = 2},
                    ProjektGate{.id = QUuid::createUuid(), .name = QStringLiteral("G0"), .reihenfolge = 1}};
    hybrid.sprints = {Sprint{.id = QUuid::createUuid(), .name = QStringLiteral("S1")}};
    // The id can be set only once the sprint exists, and must be set before the task is copied
    // into hybrid.aufgaben. The copy already held by wasserfall stays without a sprint.
    ueberbucht.sprintId = hybrid.sprints[0].id;
    hybrid.aufgaben = {ueberbucht};

    const auto enthaelt = [](const Lauf& lauf, const char* text) { return lauf.out.contains(QString::fromUtf8(text)); };
    {
        SCOPED_TRACE("stage-gate project without gates: no gate heading");
        const Lauf lauf = budgettest(wasserfall);
        EXPECT_EQ(lauf.exitCode, 0);
        EXPECT_FALSE(enthaelt(lauf, "== Gates =="));
        // The rest exceeds the plan: nothing is consumed, and no euro line without any rate.
        EXPECT_TRUE(lauf.out.endsWith(QStringLiteral(
            "  [kein Budget] Projektbudget: Budget — · Plan 1.0 PT · Rest 3.0 PT · Verbraucht 0.0 PT · Ausl. — · (1/1 gepflegt)\n")));
    }
    {
        SCOPED_TRACE("scrum project without sprints; its gate is not shown");
        const Lauf lauf = budgettest(scrum);
        EXPECT_FALSE(enthaelt(lauf, "== Sprints =="));
        EXPECT_FALSE(enthaelt(lauf, "Product-Backlog"));
        EXPECT_FALSE(enthaelt(lauf, "== Gates =="));
    }
    {
        SCOPED_TRACE("hybrid: gates in their order, an unnamed gate, no closed sprint");
        const Lauf lauf = budgettest(hybrid);
        EXPECT_TRUE(enthaelt(lauf, "== Gates ==\n  [kein Budget] G0: Budget —"));
        EXPECT_TRUE(enthaelt(lauf, "\n  [kein Budget] (Gate): Budget —"));
        EXPECT_TRUE(enthaelt(lauf, "  [kein Budget] S1: Budget — · Plan 1.0 PT · Rest 3.0 PT · Verbraucht 0.0 PT"));
        // The only task belongs to S1, which leaves the backlog with 0 entries.
        EXPECT_TRUE(enthaelt(lauf, "      Velocity: 0.0 PT\n  Product-Backlog: 0 Einträge · 0.0 PT\n"));
        EXPECT_FALSE(enthaelt(lauf, "Mittlere Velocity"));
    }
}

TEST_F(BudgetDiagnosticTest, EvaluationOfAProjectWithoutFinishedWork)
{
    Project p = projekt(Projektmethode::kanban);
    p.name = QStringLiteral("Leer");
    ProjektAufgabe offen{.id = QUuid::createUuid(), .titel = QStringLiteral("Offen")};
    offen.aufwandPT = 2.0;
    p.aufgaben = {offen};
    speichere(Paths::projectsFile(), std::vector<Project>{p});
    // The name is stored as "Leer" and asked for as "leer", so the lookup has to ignore case. The
    // open task's 2.0 PT must not enter the estimate: with n=0 the ratios become dashes, while the
    // headings of the empty sections stay.
    const Lauf lauf = laufe([](std::ostream& out) { return BewertungDiagnostic::run(QStringLiteral("leer"), out); });
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out, QStringLiteral("== Leer — Projekt-Effektivität ==\n"
                                       "  [offen] Projekt: n=0 · Treffer — · Abw. — · Schätzung 0.0 PT · Ist 0.0 PT · Median-Ist — PT\n"
                                       "\n"
                                       "== Aufgaben-Benchmark (Kategorie × Skill) ==\n"
                                       "\n"
                                       "== Ressourcen-Effektivität (Person × Kategorie) ==\n"));
}

} // namespace
} // namespace kx
