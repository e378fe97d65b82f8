/*
 * Runs AuslastungDiagnostic in-process and compares the workload report it prints with fixed text.
 * The clock is pinned before anything else, then a test may lay the planning fixture into its data
 * folder, and laufe hands back exit code and output together. From test to test less data is
 * there: first the full fixture, then a pool beside a project file that cannot be parsed, and at
 * last no fixture at all.
 */
#include "selftest/AuslastungDiagnostic.h"

#include "PlanungsDaten.h"
#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

class AuslastungDiagnosticTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The six week headings KW10 to KW15 in the expected texts start from this day, so moving
        // it can shift them.
        Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(14, 30))); // a Wednesday in KW10
    }
};

TEST_F(AuslastungDiagnosticTest, PrintsTheMatrixAndTheExternalParticipantsOfThePlanningProjects)
{
    legePlanungsFixture(dataDir());
    const Lauf lauf = laufe([](std::ostream& out) { return AuslastungDiagnostic::run(out); });
    EXPECT_EQ(lauf.exitCode, 0);
    // The four omitted tasks are the sum of the reasons in brackets, 2 + 1 + 1. Names are cut at
    // 24 characters, so one that fills the column runs straight into the first figure. The
    // exclamation mark stands where the plan is above the weekly capacity, here 5.5 against 4.0.
    EXPECT_EQ(lauf.out,
              "auslastungtest: 1 Projekt(e) mit Planung, 4 Pool-Person(en), 1 Team(s), Region BY\n"
              "Aufgaben in der Matrix: 2 · ausgelassen 4 (ohne Pool-Link 2, ohne Zustaendigen 1, mehrdeutig 1)"
              " · ohne aktive Planung 0\n"
              "\n"
              "== Matrix (geplante PT je Woche) ==\n"
              "Person                  KW10   KW11   KW12   KW13   KW14   KW15   Kap/Wo\n"
              "Anna Berger             5.5!   0.0    0.0    0.0    0.0    0.0    4.0\n"
              "Zacharias von Langenberg0.0    0.0    0.0    0.0    0.0    0.0    5.0\n"
              "[KI] Assistenzsystem Num0.0    0.0    0.0    0.0    0.0    0.0    0.0\n"
              "[KI] Bot                0.6    1.4    0.0    0.0    0.0    0.0    2.5\n"
              "\n"
              "== Externe ==\n"
              "  Firma Zwei [Umbau]: 1 Aufgabe(n), 0 überfällig, still seit 3 AT\n"
              "  Büro Nord [Umbau]: 1 Aufgabe(n), 1 überfällig, nie Rückmeldung\n");
}

TEST_F(AuslastungDiagnosticTest, WithoutPlanningProjectsTheMatrixStillListsThePool)
{
    legePlanungsFixture(dataDir());
    // Only the projects become unreadable here; the pool from the fixture stays. The run must
    // still end with 0 and show the weekly capacities beside a load of zero.
    schreibe(dataDir() + QStringLiteral("/projects.json"), "not json");
    const Lauf lauf = laufe([](std::ostream& out) { return AuslastungDiagnostic::run(out); });
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_TRUE(lauf.out.startsWith("auslastungtest: 0 Projekt(e) mit Planung, 4 Pool-Person(en), 1 Team(s), Region BY\n"
                                    "Aufgaben in der Matrix: 0 · ausgelassen 0 "));
    EXPECT_TRUE(lauf.out.contains("Anna Berger             0.0    0.0    0.0    0.0    0.0    0.0    4.0\n"));
    EXPECT_TRUE(lauf.out.endsWith("[KI] Bot                0.0    0.0    0.0    0.0    0.0    0.0    2.5\n\n== Externe ==\n"));
}

TEST_F(AuslastungDiagnosticTest, WithoutAnyDataThePoolIsEmptyAndTheRegionNationwide)
{
    const Lauf lauf = laufe([](std::ostream& out) { return AuslastungDiagnostic::run(out); });
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out,
              "auslastungtest: 0 Projekt(e) mit Planung, 0 Pool-Person(en), 0 Team(s), Region bundesweit\n"
              "Aufgaben in der Matrix: 0 · ausgelassen 0 (ohne Pool-Link 0, ohne Zustaendigen 0, mehrdeutig 0)"
              " · ohne aktive Planung 0\n"
              "\n"
              "== Matrix (geplante PT je Woche) ==\n"
              "Person                  KW10   KW11   KW12   KW13   KW14   KW15   Kap/Wo\n"
              "\n"
              "== Externe ==\n");
}

} // namespace
} // namespace kx
