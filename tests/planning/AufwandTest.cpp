/*
 * Makes sure that the remaining effort of a task is worked out in one way and that all planning
 * views use it. The first test fixes the rule of Aufwand::restaufwandPT; the second compares gate
 * lights, skill bottlenecks and utilisation with its result. The fixture has one person, one
 * skill, one gate and one task, so each view's total must be exactly that task's remainder.
 */
#include "planning/Arbeitspool.h"
#include "planning/Aufwand.h"
#include "planning/Auslastung.h"
#include "planning/SkillEngpass.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kx {
namespace {

using namespace planung_test;

// A task estimated at 3 PT with a typed remainder of 2 PT, then booked: the
// remainder field is gone from the inspector once bookings exist, so the
// bookings must decide wherever the remaining effort is read.
class AufwandTest : public ::testing::Test {
protected:
    Person ich = person(QStringLiteral("Ich"), 5.0);
    Skill sap = skill(QStringLiteral("SAP"));
    ProjektGate ziel = gate(QStringLiteral("Go-Live"), nachArbeitstagen(20));
    // Members are initialised in the order of declaration, and this lambda uses ich, sap and ziel,
    // so projekt has to stay below them. It also gives ich the skill, which the tests rely on when
    // they pass ich as the pool.
    Project projekt = [this] {
        ich.skills = {SkillLevel{sap.id, 3}};
        Project p = projektMit({ich});
        p.gates = {ziel};
        ProjektAufgabe a = aufgabeIn(ziel, QStringLiteral("Schnittstelle"), 2.0);
        a.aufwandPT = 3.0;
        a.verantwortlichId = p.beteiligte[0].id;
        a.skillIds = {sap.id};
        a.taetigkeiten = {Taetigkeit{.id = QUuid::createUuid(), .datum = montagMorgen, .stunden = 1.5}};
        p.aufgaben = {a};
        return p;
    }();

    // Returns the task inside projekt, so changes to the project show at once. Within the fixture
    // it hides the helper of the same name from planung_test.
    const ProjektAufgabe& aufgabe() const { return projekt.aufgaben.front(); }
};

TEST_F(AufwandTest, BookingsCountAgainstTheEstimateAtTheProjectsHoursPerDay)
{
    struct Fall {
        const char* was;
        std::optional<double> stundenProTag;
        double rest;
    };
    // The typed 2 PT no longer matter once hours are booked: 3 - 1.5 / 8 = 2.8125, or 2.625 at 4
    // hours per day. A value of 0 is treated as not set, which avoids dividing by zero.
    const Fall faelle[] = {
        {"no hours per day: 8", std::nullopt, 3.0 - 1.5 / 8},
        {"hours per day of the project", 4.0, 3.0 - 1.5 / 4},
        {"hours per day of 0: 8", 0.0, 3.0 - 1.5 / 8},
    };
    for (const Fall& f : faelle) {
        projekt.stundenProTag = f.stundenProTag;
        EXPECT_DOUBLE_EQ(Aufwand::restaufwandPT(aufgabe(), projekt).value(), f.rest) << f.was;
    }
    // Now 41.5 hours are booked, over 5 days at 8 hours each and more than the 3 PT estimated.
    projekt.aufgaben.front().taetigkeiten.push_back({.id = QUuid::createUuid(), .datum = montagMorgen, .stunden = 40});
    EXPECT_EQ(Aufwand::restaufwandPT(aufgabe(), projekt), 0.0) << "never below 0";
    projekt.aufgaben.front().taetigkeiten.clear();
    EXPECT_EQ(Aufwand::restaufwandPT(aufgabe(), projekt), 2.0) << "without bookings the typed remainder";
}

TEST_F(AufwandTest, GateLightsBottlenecksAndUtilisationReadTheSameRemainder)
{
    projekt.stundenProTag = 4.0;
    const double rest = Aufwand::restaufwandPT(aufgabe(), projekt).value();
    // The remainder is 2.625 here. If it equalled the typed 2.0, the comparisons below could not
    // tell which of the two a view had read.
    ASSERT_NE(rest, 2.0);

    const auto gates = Arbeitspool::kritikalitaet(projekt, {ich}, montagMorgen);
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_DOUBLE_EQ(gates[0].restPT, rest);

    const auto engpaesse = Arbeitspool::engpaesse(projekt, {ich}, montagMorgen);
    ASSERT_EQ(engpaesse.size(), 1u);
    EXPECT_DOUBLE_EQ(engpaesse[0].nachfragePT, rest);

    const auto auslastung = Arbeitspool::auslastung({projekt}, {ich}, QString(), 6, montagMorgen);
    ASSERT_EQ(auslastung.zeilen.size(), 1u);
    const std::vector<double>& wochen = auslastung.zeilen[0].geplantPT;
    // The effort is spread over weeks, so the sum may carry rounding errors. Six weeks reach past
    // the target date 20 working days ahead, so no part falls outside the window.
    EXPECT_NEAR(std::accumulate(wochen.begin(), wochen.end(), 0.0), rest, 1e-9);
}

} // namespace
} // namespace kx
