/*
 * Checks the arithmetic behind the planning lights, from single parts to the whole project.
 * Working days up to a gate's target date, times the staff capacity per day, are divided by the
 * remaining effort; that ratio together with the gate's state gives its light, and the worst gate
 * gives the project light. Expected values are worked out by hand, with montagMorgen as the
 * current time throughout. Projects without staff have a capacity of 1.0, which makes the ratio
 * simply days divided by effort.
 */
#include "planning/Arbeitspool.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Arbeitspool::Ampel;



// The start day is not counted and the end day is, as far as it falls on Monday to Friday; the
// time of day plays no part. Friday to Monday is therefore 1, Saturday to Monday also 1, and
// Monday to the next Monday 4 + 1 = 5. A backwards span gives 0, not a negative count.
TEST(ArbeitspoolTest, WorkingDaysBetweenTwoInstants)
{
    struct Fall {
        Date von, bis;
        int erwartet;
        const char* was;
    };
    const QDate freitag(2025, 3, 7);
    const Fall faelle[] = {
        {am(freitag, 15), am(freitag.addDays(3), 9), 1, "Friday afternoon to Monday morning"},
        {am(freitag), am(freitag.addDays(1)), 0, "Friday to Saturday"},
        {am(freitag), am(freitag.addDays(2)), 0, "Friday to Sunday"},
        {am(freitag.addDays(1)), am(freitag.addDays(3)), 1, "Saturday to Monday"},
        {am(montag), am(montag.addDays(7)), 5, "Monday to next Monday"},
        {am(montag, 8), am(montag, 18), 0, "same day"},
        {am(montag.addDays(7)), am(montag), 0, "backwards"},
        {am(QDate(2024, 12, 30)), am(QDate(2025, 1, 6)), 5, "across the year end, holidays not taken out"},
        {am(QDate(2025, 3, 28), 23, 30), am(QDate(2025, 3, 31), 0, 30), 1, "across the change to summer time"},
        {am(QDate(2025, 10, 24), 0, 10), am(QDate(2025, 10, 27), 0, 10), 1, "across the change to winter time"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Arbeitspool::arbeitstage(f.von, f.bis), f.erwartet) << f.was;
}

TEST(ArbeitspoolTest, CapacityPerWorkingDayComesFromTheLinkedInternalStaff)
{
    const Person voll = person(QStringLiteral("Voll"), 5.0);
    const Person halb = person(QStringLiteral("Halb"), 2.5);
    const Person ohne = person(QStringLiteral("Ohne"));
    const Person agent = person(QStringLiteral("Agent"), 10.0, Person::Typ::kiAgent);
    const Person fremd = person(QStringLiteral("Fremd"), 7.0);
    const Person null = person(QStringLiteral("Null"), 0.0);
    const std::vector<Person> pool{voll, halb, ohne, agent, fremd, null};

    // Each weekly figure is divided by five days: 5.0 / 5 + 2.5 / 5 = 1.5. The person without a
    // figure adds nothing, the AI agent is left out despite its 10.0, and Fremd is in the pool but
    // not in the project.
    EXPECT_DOUBLE_EQ(Arbeitspool::kapazitaetProAT(projektMit({voll, halb, ohne, agent}), pool), 1.5);
    // A sum of zero becomes 1.0, whether nobody is linked, no figure is known, the figure is 0 or
    // only an agent takes part. Without this the ratio would be 0 for projects that have no staff
    // data yet.
    EXPECT_DOUBLE_EQ(Arbeitspool::kapazitaetProAT(projektMit({}), pool), 1.0);
    EXPECT_DOUBLE_EQ(Arbeitspool::kapazitaetProAT(projektMit({ohne}), pool), 1.0);
    EXPECT_DOUBLE_EQ(Arbeitspool::kapazitaetProAT(projektMit({null}), pool), 1.0);
    EXPECT_DOUBLE_EQ(Arbeitspool::kapazitaetProAT(projektMit({agent}), pool), 1.0);

    // Two participants standing for the same person count the person once.
    Project doppelt = projektMit({voll, halb});
    doppelt.beteiligte.push_back(beteiligter(QStringLiteral("Voll (Zweitrolle)"), voll.id));
    EXPECT_DOUBLE_EQ(Arbeitspool::kapazitaetProAT(doppelt, pool), 1.5);
}

TEST(ArbeitspoolTest, WorkedGateExample)
{
    const Person a = person(QStringLiteral("A"), 5.0);
    const Person b = person(QStringLiteral("B"), 2.5);
    Project p = projektMit({a, b});
    p.gates = {gate(QStringLiteral("G1"), nachArbeitstagen(10))};
    p.aufgaben = {aufgabeIn(p.gates[0], QStringLiteral("vier"), 4.0), aufgabeIn(p.gates[0], QStringLiteral("sechs"), 6.0),
                  aufgabeIn(p.gates[0], QStringLiteral("offen"))};

    auto k = Arbeitspool::kritikalitaet(p, {a, b}, montagMorgen);
    ASSERT_EQ(k.size(), 1u);
    // 4 + 6 for the estimated tasks, plus 1 PT assumed for the one without an estimate.
    EXPECT_DOUBLE_EQ(k[0].restPT, 11.0);
    EXPECT_EQ(k[0].gepflegt, 2);
    EXPECT_EQ(k[0].gesamt, 3);
    EXPECT_EQ(k[0].pufferAT, 10);
    ASSERT_TRUE(k[0].ratio.has_value());
    // 10 days at 1.5 PT against 11 PT: 15 / 11 = 1.3636, inside the yellow band from 1.0 up to but
    // not including 1.5.
    EXPECT_NEAR(*k[0].ratio, 1.36, 0.005);
    EXPECT_EQ(k[0].ampel, Ampel::gelb);
    EXPECT_EQ(k[0].gate, p.gates[0]);

    // One more day gives 11 * 1.5 / 11, exactly 1.5, and this limit already belongs to green.
    p.gates[0].zieldatum = nachArbeitstagen(11);
    k = Arbeitspool::kritikalitaet(p, {a, b}, montagMorgen);
    EXPECT_DOUBLE_EQ(*k[0].ratio, 1.5);
    EXPECT_EQ(k[0].ampel, Ampel::gruen);
}

// One gate with open tasks whose remaining efforts are given; capacity 1.0.
struct LichtFall {
    const char* was;
    std::optional<Date> ziel;
    bool freigegeben;
    // One entry per task; an empty one stands for a task without an estimate.
    std::vector<std::optional<double>> reste;
    Ampel ampel;
    // Empty only when the gate has no target date; a date that has passed gives 0.
    std::optional<int> puffer;
    std::optional<double> ratio;
};

// The cases also fix which rule wins. No counted item or a release gives green first, then a
// missing date gives grey and a used-up buffer red, and only after that do the share of estimates
// and the ratio matter. That is why the passed date is red although nothing is estimated.
TEST(ArbeitspoolTest, GateLightRules)
{
    const std::optional<double> ohne;
    const LichtFall faelle[] = {
        {"no counted item", nachArbeitstagen(5), false, {}, Ampel::gruen, 5, std::nullopt},
        {"released with open items keeps its ratio", nachArbeitstagen(2), true, {4.0}, Ampel::gruen, 2, 0.5},
        {"target date passed, nothing estimated", am(montag.addDays(-1)), false, {ohne, ohne}, Ampel::rot, 0, 0.0},
        {"target date later today", am(montag, 23), false, {2.0}, Ampel::rot, 0, 0.0},
        {"no target date", std::nullopt, false, {2.0}, Ampel::grau, std::nullopt, std::nullopt},
        {"one of two estimated is enough", nachArbeitstagen(6), false, {2.0, ohne}, Ampel::gruen, 6, 2.0},
        {"one of three estimated is too few", nachArbeitstagen(6), false, {2.0, ohne, ohne}, Ampel::grau, 6, 1.5},
        {"nothing left to measure", nachArbeitstagen(6), false, {0.0, 0.0}, Ampel::grau, 6, std::nullopt},
        {"ratio exactly 1.0", nachArbeitstagen(5), false, {5.0}, Ampel::gelb, 5, 1.0},
        {"ratio below 1.0", nachArbeitstagen(4), false, {5.0}, Ampel::rot, 4, 0.8},
    };
    for (const LichtFall& f : faelle) {
        Project p = projektMit({});
        p.gates = {gate(QStringLiteral("G"), f.ziel, 0, f.freigegeben)};
        for (const auto& rest : f.reste)
            p.aufgaben.push_back(aufgabeIn(p.gates[0], QStringLiteral("t"), rest));
        const auto k = Arbeitspool::kritikalitaet(p, {}, montagMorgen);
        ASSERT_EQ(k.size(), 1u) << f.was;
        EXPECT_EQ(k[0].ampel, f.ampel) << f.was;
        EXPECT_EQ(k[0].pufferAT, f.puffer) << f.was;
        // Compares the optionals themselves, so a ratio that should be absent fails when any
        // number turns up, even 0.0.
        EXPECT_EQ(k[0].ratio, f.ratio) << f.was;
        EXPECT_EQ(k[0].gesamt, int(f.reste.size())) << f.was;
    }
}

TEST(ArbeitspoolTest, WhichItemsCountForAGate)
{
    Project p = projektMit({});
    p.gates = {gate(QStringLiteral("G1"), nachArbeitstagen(20), 0, true), gate(QStringLiteral("G2"), nachArbeitstagen(20), 1)};
    // Takes the gate by its index in p.gates, so the gates must be in place before the lambda is
    // called.
    const auto mit = [&](int gateIndex, ProjektAufgabe::Art art, ProjektAufgabe::Status status) {
        ProjektAufgabe a = aufgabeIn(p.gates[size_t(gateIndex)], QStringLiteral("x"), 1.0);
        a.art = art;
        a.status = status;
        return a;
    };
    using Art = ProjektAufgabe::Art;
    using Status = ProjektAufgabe::Status;
    ProjektAufgabe verwaist = aufgabe(QStringLiteral("fremdes Gate"), 1.0);
    // A gate id that matches no gate of the project, as opposed to the last task below, which has
    // no gate id.
    verwaist.gateId = QUuid::createUuid();
    p.aufgaben = {
        mit(0, Art::task, Status::inBearbeitung), // an open task of the released first gate
        mit(1, Art::task, Status::zurAbnahme),
        mit(1, Art::milestone, Status::geplant),
        mit(1, Art::topic, Status::geplant),
        mit(1, Art::termin, Status::geplant),
        mit(1, Art::task, Status::abgenommen),
        verwaist,
        aufgabe(QStringLiteral("ohne Gate"), 1.0),
    };
    const auto k = Arbeitspool::kritikalitaet(p, {}, montagMorgen);
    ASSERT_EQ(k.size(), 2u);
    // The release turns the light green but does not hide the open task from the count.
    EXPECT_EQ(k[0].gesamt, 1);
    EXPECT_EQ(k[0].ampel, Ampel::gruen);
    EXPECT_EQ(k[1].gesamt, 3);
    // Each item is worth 1.0 PT, so effort and count must agree: one item too many or too few
    // would show in both.
    EXPECT_DOUBLE_EQ(k[1].restPT, 3.0);
}

TEST(ArbeitspoolTest, GateOrderIsStableByPosition)
{
    Project p = projektMit({});
    // The order follows the position value, not the place in the list. Two gates share position 1,
    // and these keep their list order, which an unstable sort would not guarantee.
    p.gates = {gate(QStringLiteral("später"), std::nullopt, 5), gate(QStringLiteral("erst"), std::nullopt, 1),
               gate(QStringLiteral("zweit"), std::nullopt, 1)};
    p.aufgaben = {aufgabeIn(p.gates[1], QStringLiteral("a"), 1.0), aufgabeIn(p.gates[2], QStringLiteral("b"), 2.0)};
    const auto k = Arbeitspool::kritikalitaet(p, {}, montagMorgen);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].gate.name, QStringLiteral("erst"));
    EXPECT_EQ(k[1].gate.name, QStringLiteral("zweit"));
    EXPECT_EQ(k[2].gate.name, QStringLiteral("später"));
    EXPECT_DOUBLE_EQ(k[0].restPT, 1.0);
    // Effort adds up along the gate order: the second gate carries 1.0 + 2.0, and the last carries
    // the same 3.0 without a task of its own, since earlier work has to be done before it too.
    EXPECT_DOUBLE_EQ(k[1].restPT, 3.0);
    EXPECT_DOUBLE_EQ(k[2].restPT, 3.0);
}

TEST(ArbeitspoolTest, ProjectLightIsTheWorstGateLight)
{
    Project p = projektMit({});
    EXPECT_EQ(Arbeitspool::projektAmpel(p, {}, montagMorgen), std::nullopt) << "no gates";

    p.gates = {gate(QStringLiteral("leer"), nachArbeitstagen(3)), gate(QStringLiteral("grau")),
               gate(QStringLiteral("gelb"), nachArbeitstagen(5), 1)};
    // Without tasks, even the gate that has no target date is green.
    EXPECT_EQ(Arbeitspool::projektAmpel(p, {}, montagMorgen), Ampel::gruen);

    p.aufgaben = {aufgabeIn(p.gates[1], QStringLiteral("ohne Ziel"), 1.0)};
    // Grey outranks green: the gate without a date now has work that cannot be judged.
    EXPECT_EQ(Arbeitspool::projektAmpel(p, {}, montagMorgen), Ampel::grau);

    p.aufgaben.push_back(aufgabeIn(p.gates[2], QStringLiteral("knapp"), 3.0)); // 5 days for 4 PT
    // The 4 PT are this gate's 3.0 plus 1.0 carried over from the gate before it; 5 / 4 = 1.25 is
    // yellow, which outranks grey.
    EXPECT_EQ(Arbeitspool::projektAmpel(p, {}, montagMorgen), Ampel::gelb);

    p.aufgaben.push_back(aufgabeIn(p.gates[0], QStringLiteral("zu viel"), 9.0));
    // 3 days for 9 PT is about 0.33, so the first gate alone is enough for red.
    EXPECT_EQ(Arbeitspool::projektAmpel(p, {}, montagMorgen), Ampel::rot);

    p.planungAktiv = false;
    // Switched-off planning gives no light at all, although the gates would still be red.
    EXPECT_EQ(Arbeitspool::projektAmpel(p, {}, montagMorgen), std::nullopt);
}

TEST(ArbeitspoolTest, PhaseReleaseLooksAtTheDirectPredecessorOnly)
{
    Project p = projektMit({});
    // The list order differs from the gate order on purpose: by position it runs G1, G2, G3, so
    // the predecessor of an entry is not its neighbour in the vector.
    p.gates = {gate(QStringLiteral("G3"), std::nullopt, 3), gate(QStringLiteral("G1"), std::nullopt, 1, false),
               gate(QStringLiteral("G2"), std::nullopt, 2, true)};
    EXPECT_TRUE(Arbeitspool::phaseFreigegeben(p.gates[1], p)) << "first in gate order";
    EXPECT_FALSE(Arbeitspool::phaseFreigegeben(p.gates[2], p)) << "G1 not released";
    EXPECT_TRUE(Arbeitspool::phaseFreigegeben(p.gates[0], p)) << "G2 released, G1 does not matter";
    // A gate that is not part of the project has no predecessor there, and so nothing that could
    // block it.
    EXPECT_TRUE(Arbeitspool::phaseFreigegeben(gate(QStringLiteral("fremd")), p));
}

TEST(ArbeitspoolTest, LightNamesAndLabels)
{
    EXPECT_EQ(Arbeitspool::name(Ampel::gruen), QStringLiteral("gruen"));
    EXPECT_EQ(Arbeitspool::name(Ampel::grau), QStringLiteral("grau"));
    EXPECT_EQ(Arbeitspool::uiLabel(Ampel::gelb), QStringLiteral("eng"));
    EXPECT_EQ(Arbeitspool::uiLabel(Ampel::grau), QStringLiteral("nicht bewertbar"));
}

} // namespace
} // namespace kx
