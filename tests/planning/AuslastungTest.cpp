/*
 * Pins how Arbeitspool::auslastung turns the open tasks of planning projects into weekly load per
 * person, and how teamRollup adds such rows up by team. The fixture holds one person and one
 * project as plain values; a test changes them first and then calls rechne or geplant, which hand
 * the current state to the calculation. The expected numbers follow from one scheme: the rest of a
 * task is shared equally among the working days after today up to its end, and each week sums its
 * days. Capacity is checked beside the load, because holidays and absences act on both but in
 * different ways. The later tests cover the account of tasks that reach no row, the order of rows,
 * an empty horizon and the team sums.
 */
#include "planning/Auslastung.h"

#include "PlanungTesting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Arbeitspool::Auslastung;

using W = std::vector<double>;

// Week values as the day-by-day sums give them, up to rounding.
auto WochenWerte(const W& erwartet)
{
    // Pointwise also fails when the lengths differ, so each use pins the number of weeks as well.
    // The tolerance is needed because a week is a sum of fractions such as 0.3 + 0.3 + 0.3.
    return ::testing::Pointwise(::testing::DoubleNear(1e-9), erwartet);
}

// One internal person, one planning project whose tasks are all the person's.
class AuslastungTest : public ::testing::Test {
protected:
    // Must stay declared before projekt: members are initialised in declaration order, and projekt
    // is built from this person.
    Person ich = person(QStringLiteral("Ich"), 5.0);
    Project projekt = projektMit({ich});

    // Ties the task to the first participant by id, so tests may append participants but must keep
    // ich in front. An empty rest means no estimate, which differs from 0.0; without faellig the
    // end comes from the gate or the default span.
    ProjektAufgabe meine(std::optional<double> rest, std::optional<Date> faellig = std::nullopt)
    {
        ProjektAufgabe a = aufgabe(QStringLiteral("t"), rest);
        a.verantwortlichId = projekt.beteiligte[0].id;
        a.faellig = faellig;
        return a;
    }

    // Passes projekt and ich as they are at the time of the call. A change to ich made in a test
    // reaches the calculation through the pool list here, not through the projekt built earlier.
    Auslastung rechne(const Date& heute, int wochen = 3, const QString& region = QString())
    {
        return Arbeitspool::auslastung({projekt}, {ich}, region, wochen, heute);
    }

    // Reads the first row, which is ich as the one person in the pool; at() throws instead of
    // reading past the end if the row is missing.
    std::vector<double> geplant(const Date& heute, int wochen = 3)
    {
        const Auslastung a = rechne(heute, wochen);
        return a.zeilen.at(0).geplantPT;
    }
};

TEST_F(AuslastungTest, WeeksStartOnTheMondaysOfTheHorizon)
{
    const Auslastung a = rechne(am(QDate(2025, 3, 19), 15), 6); // a Wednesday, summer time starts on 30 March
    ASSERT_EQ(a.wochenStart.size(), 6u);
    // Steps in calendar days rather than blocks of 24 hours. The third Monday is 31 March, after
    // the clock change, and must still start at 0:00 local time.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.wochenStart[size_t(i)], am(QDate(2025, 3, 17).addDays(7 * i), 0)) << i;
    EXPECT_EQ(a.zeilen[0].geplantPT.size(), 6u);

    // 1 January 2025 is a Wednesday, so its week begins in the old year, on 30 December 2024.
    const Auslastung neujahr = rechne(am(QDate(2025, 1, 1)), 1);
    ASSERT_EQ(neujahr.wochenStart.size(), 1u);
    EXPECT_EQ(neujahr.wochenStart[0], am(QDate(2024, 12, 30), 0));
}

TEST_F(AuslastungTest, TaskSpreadsOverTheWorkingDaysUpToItsEnd)
{
    const Date montag = am(QDate(2025, 3, 3), 9);
    // Today takes no share. From Tuesday 4 March to Monday 17 March there are 4 + 5 + 1 working
    // days, so 3.0 PT give 0.3 a day and 1.2, 1.5 and 0.3 a week.
    projekt.aufgaben = {meine(3.0)}; // no end date: two weeks from today
    EXPECT_THAT(geplant(montag), WochenWerte(W{1.2, 1.5, 0.3}));

    // 10.0 PT over 20 days is 0.5 a day: four days in week 0 and five in week 1. The other 5.5 PT
    // fall after the two weeks and must not be squeezed into them.
    projekt.aufgaben = {meine(10.0, am(QDate(2025, 3, 31)))}; // 20 working days ahead
    EXPECT_THAT(geplant(montag, 2), WochenWerte(W{2.0, 2.5})) << "days beyond the horizon keep their share";

    // Tuesday is the one working day between today and the end, so it takes the whole assumed 1.0.
    projekt.aufgaben = {meine(std::nullopt, am(QDate(2025, 3, 4)))};
    EXPECT_THAT(geplant(montag), WochenWerte(W{1.0, 0, 0})) << "no estimate counts 1.0";

    // An estimate of 0.0 is a real value and must not turn into the assumed 1.0. The task adds no
    // load but still counts as considered.
    projekt.aufgaben = {meine(0.0)};
    const Auslastung a = rechne(montag);
    EXPECT_THAT(a.zeilen[0].geplantPT, WochenWerte(W{0, 0, 0}));
    EXPECT_EQ(a.luecke.beruecksichtigt, 1);
}

TEST_F(AuslastungTest, GateTargetDateEndsTheSpreadingWithoutDueDate)
{
    projekt.gates = {gate(QStringLiteral("G"), am(QDate(2025, 3, 7)))};
    // The task has no due date of its own, so the gate's Friday ends the span: 4.0 PT over Tuesday
    // to Friday, all in week 0. Without the gate date it would run for two weeks and spill into
    // the later ones.
    ProjektAufgabe a = meine(4.0);
    a.gateId = projekt.gates[0].id;
    projekt.aufgaben = {a};
    EXPECT_THAT(geplant(am(QDate(2025, 3, 3))), WochenWerte(W{4.0, 0, 0}));

    projekt.gates[0].zieldatum = am(QDate(2025, 3, 3), 23);
    EXPECT_THAT(geplant(am(QDate(2025, 3, 10))), WochenWerte(W{4.0, 0, 0})) << "a passed target date lands in week 0";
}

TEST_F(AuslastungTest, OverdueAndUnplaceableWorkLandsInWeekZero)
{
    const QDate freitag(2025, 3, 7);
    // Three ways to have no working day left after today: due yesterday, due later today, and due
    // on Saturday. The work is not dropped but put into the current week as a whole.
    for (const Date& faellig : {am(freitag.addDays(-1)), am(freitag, 23), am(freitag.addDays(1))}) {
        projekt.aufgaben = {meine(2.5, faellig)};
        EXPECT_THAT(geplant(am(freitag, 8)), WochenWerte(W{2.5, 0, 0}));
    }
}

TEST_F(AuslastungTest, OnSundayWeekZeroIsThePastWeek)
{
    // The week of a Sunday began on Monday 3 March, so week 0 has no working day left. The 2.0 PT
    // go to Monday and Tuesday of week 1, while the capacity of week 0 still covers its full five
    // days.
    const Date sonntag = am(QDate(2025, 3, 9), 11);
    projekt.aufgaben = {meine(2.0, am(QDate(2025, 3, 11)))};
    const Auslastung a = rechne(sonntag, 2);
    EXPECT_EQ(a.wochenStart[0], am(QDate(2025, 3, 3), 0));
    EXPECT_THAT(a.zeilen[0].geplantPT, WochenWerte(W{0, 2.0}));
    EXPECT_THAT(a.zeilen[0].kapazitaetProWoche, WochenWerte(W{5.0, 5.0}));
}

TEST_F(AuslastungTest, CapacityIsNetOfHolidaysAndAbsences)
{
    // Good Friday falls in week 0 and Easter Monday in week 1, so each week keeps 4 of 5 days: 4.0
    // PT * 0.8 = 3.2.
    const Date ostern2025 = am(QDate(2025, 4, 16)); // Wednesday before Good Friday
    ich.kapazitaetPT = 4.0;
    Auslastung a = rechne(ostern2025, 2);
    EXPECT_THAT(a.zeilen[0].kapazitaetProWoche, WochenWerte(W{3.2, 3.2}));
    EXPECT_THAT(a.zeilen[0].verfuegbarAnteil, WochenWerte(W{0.8, 0.8}));

    // Without a capacity of their own a person counts with 5.0 PT a week, hence 5.0 * 0.8 = 4.0.
    ich.kapazitaetPT.reset();
    a = rechne(ostern2025, 2);
    EXPECT_THAT(a.zeilen[0].kapazitaetProWoche, WochenWerte(W{4.0, 4.0}));
    EXPECT_THAT(a.zeilen[0].verfuegbarAnteil, WochenWerte(W{0.8, 0.8}));
}

TEST_F(AuslastungTest, PartialAbsenceReducesCapacityButNotTheSpreading)
{
    const QDate montag(2025, 3, 10);
    // Starts at 16:00 and ends at 8:00 on purpose: an absence takes whole calendar days whatever
    // the clock times. With equal dates the end even lies before the start, and the day still
    // counts.
    const auto abwesend = [&](int prozent, const QDate& von, const QDate& bis) {
        return Verfuegbarkeit{QUuid::createUuid(), am(von, 16), am(bis, 8), prozent};
    };
    // tage is the sum of the day shares in week 0. For the smallest share it is 0.2 on Monday plus
    // 4 * 0.8, so 3.4. With the person's 5.0 PT a week one full day is worth 1 PT, so the same
    // number serves as the expected capacity.
    struct Fall {
        const char* was;
        std::vector<Verfuegbarkeit> eintraege;
        double tage;
        W geplant;
    };
    const Fall faelle[] = {
        {"half days on Monday and Tuesday", {abwesend(50, montag, montag.addDays(1))}, 4.0, {1.0, 0}},
        {"away on Tuesday and Wednesday", {abwesend(0, montag.addDays(1), montag.addDays(2))}, 3.0, {1.0, 0}},
        {"above 100 counts as 100", {abwesend(150, montag, montag.addDays(4))}, 5.0, {1.0, 0}},
        {"below 0 counts as 0", {abwesend(-20, montag, montag)}, 4.0, {1.0, 0}},
        {"the smallest share wins", {abwesend(80, montag, montag.addDays(4)), abwesend(20, montag, montag)}, 3.4, {1.0, 0}},
        {"away on every day left", {abwesend(0, montag.addDays(1), montag.addDays(40))}, 1.0, {1.0, 0}},
    };
    for (const Fall& f : faelle) {
        ich.verfuegbarkeit = f.eintraege;
        // Due on Friday of the same week, so the full 1.0 PT belongs in week 0 however the days
        // are weighted. In the last case no day after today is left, and the work falls back to
        // week 0 instead of vanishing.
        projekt.aufgaben = {meine(1.0, am(montag.addDays(4)))};
        const Auslastung a = rechne(am(montag, 7), 2);
        EXPECT_NEAR(a.zeilen[0].verfuegbarAnteil[0], f.tage / 5.0, 1e-9) << f.was;
        EXPECT_NEAR(a.zeilen[0].kapazitaetProWoche[0], f.tage, 1e-9) << f.was;
        EXPECT_THAT(a.zeilen[0].geplantPT, WochenWerte(f.geplant)) << f.was;
    }

    // Only the days the person can work take a share: Tuesday is gone, so
    // Wednesday, Thursday, Friday and the next Monday take a quarter each.
    ich.verfuegbarkeit = {abwesend(0, montag.addDays(1), montag.addDays(1))};
    // 3.0 PT over four days is 0.75 a day: three of them in week 0 make 2.25, and the next Monday
    // makes 0.75.
    projekt.aufgaben = {meine(3.0, am(montag.addDays(7)))};
    EXPECT_THAT(rechne(am(montag, 7), 2).zeilen[0].geplantPT, WochenWerte(W{2.25, 0.75}));
}

// A day off counts once, whether a holiday and an absence or two absences
// take it: Easter 2025 has Good Friday (18 April) and Easter Monday (21 April).
TEST_F(AuslastungTest, AbsencesTouchingAHolidayOrEachOtherTakeTheDayOffOnce)
{
    const auto weg = [&](const QDate& von, const QDate& bis) {
        return Verfuegbarkeit{QUuid::createUuid(), am(von, 16), am(bis, 8), 0};
    };
    const QDate di(2025, 4, 15), mi(2025, 4, 16), don(2025, 4, 17), kar(2025, 4, 18), ostermontag(2025, 4, 21),
        di2(2025, 4, 22);
    struct Fall {
        const char* was;
        std::vector<Verfuegbarkeit> eintraege;
        W geplant;
    };
    // Today is Monday 14 April and the end is Tuesday 22 April, which leaves 15, 16, 17 and 22
    // April once the holidays are out. Losing Thursday leaves three days of 4/3 PT, two of them in
    // week 0, so 8/3 and 4/3. Taking the same day off twice would shrink the divisor and raise
    // these shares.
    const Fall faelle[] = {
        {"none: Tuesday to Thursday and the Tuesday after", {}, {3.0, 1.0}},
        {"ends on Good Friday", {weg(don, kar)}, {8.0 / 3, 4.0 / 3}},
        {"starts on Easter Monday", {weg(ostermontag, di2)}, {4.0, 0}},
        {"both holidays inside", {weg(don, ostermontag)}, {8.0 / 3, 4.0 / 3}},
        {"two sharing Wednesday", {weg(di, mi), weg(mi, don)}, {0, 4.0}},
        {"two sharing Good Friday", {weg(don, kar), weg(kar, ostermontag)}, {8.0 / 3, 4.0 / 3}},
    };
    for (const Fall& f : faelle) {
        ich.verfuegbarkeit = f.eintraege;
        projekt.aufgaben = {meine(4.0, am(di2))};
        EXPECT_THAT(geplant(am(QDate(2025, 4, 14), 7), 2), WochenWerte(f.geplant)) << f.was;
    }
}

TEST_F(AuslastungTest, HolidayRegionOfThePersonOrOfThePool)
{
    const Date vorFronleichnam = am(QDate(2025, 6, 16)); // Corpus Christi on Thursday 19 June
    // Corpus Christi is a holiday in some states only, so it shows which region is used. The
    // person's own code counts first; once it is cleared, the pool region passed to rechne takes
    // its place, and with neither the week is whole.
    ich.regionCode = QStringLiteral("BY");
    EXPECT_NEAR(rechne(vorFronleichnam, 1).zeilen[0].verfuegbarAnteil[0], 0.8, 1e-9);
    ich.regionCode.clear();
    EXPECT_NEAR(rechne(vorFronleichnam, 1).zeilen[0].verfuegbarAnteil[0], 1.0, 1e-9);
    EXPECT_NEAR(rechne(vorFronleichnam, 1, QStringLiteral("NW")).zeilen[0].verfuegbarAnteil[0], 0.8, 1e-9);

    // Holidays skip the spreading too: Thursday takes no share.
    ich.regionCode = QStringLiteral("BY");
    projekt.aufgaben = {meine(3.0, am(QDate(2025, 6, 20)))};
    EXPECT_THAT(geplant(vorFronleichnam, 1), WochenWerte(W{3.0}));
}

TEST_F(AuslastungTest, HolidaysOfTheNextYearCountAcrossTheYearEnd)
{
    ich.regionCode = QStringLiteral("BY");
    // Week 0 loses 25 and 26 December, week 1 loses 1 January and week 2 loses Epiphany on 6
    // January, which is a holiday in BY. The last two need the holidays of 2026, although the
    // calculation starts in 2025.
    const Auslastung a = rechne(am(QDate(2025, 12, 22)), 3);
    EXPECT_THAT(a.zeilen[0].verfuegbarAnteil, WochenWerte(W{0.6, 0.8, 0.8}));

    // 6 PT over the working days from 23 December to 9 January: 23, 24, 29,
    // 30, 31 December, 2, 5, 7, 8, 9 January.
    projekt.aufgaben = {meine(6.0, am(QDate(2026, 1, 9)))};
    // 6.0 PT over ten days is 0.6 a day, with two, four and four days in the three weeks.
    EXPECT_THAT(geplant(am(QDate(2025, 12, 22)), 3), WochenWerte(W{1.2, 2.4, 2.4}));
}

TEST_F(AuslastungTest, AgentsArePlannedByBudget)
{
    Person agent = person(QStringLiteral("Bot"), 3.0, Person::Typ::kiAgent);
    // The weekly budget of 2.5 is the agent's capacity, not the 3.0 given to person. Neither the
    // absence through all of April nor the Easter holidays reduce it, so the share stays 1.0.
    agent.budgetProWoche = 2.5;
    agent.verfuegbarkeit = {Verfuegbarkeit{QUuid::createUuid(), am(QDate(2025, 4, 1)), am(QDate(2025, 4, 30)), 0}};
    const Auslastung a = Arbeitspool::auslastung({}, {agent}, QString(), 2, am(QDate(2025, 4, 16)));
    EXPECT_THAT(a.zeilen[0].kapazitaetProWoche, WochenWerte(W{2.5, 2.5}));
    EXPECT_THAT(a.zeilen[0].verfuegbarAnteil, WochenWerte(W{1.0, 1.0}));
}

TEST_F(AuslastungTest, EveryOpenTaskIsAccountedOnce)
{
    Person zweite = person(QStringLiteral("Zweite"));
    const Beteiligter extern_ = beteiligter(QStringLiteral("Extern"));
    const Beteiligter zweiteB = beteiligter(QStringLiteral("Zweite"), zweite.id);
    // Has a link, but its id belongs to nobody in the pool given to the calculation.
    const Beteiligter unbekannt = beteiligter(QStringLiteral("Unbekannt"), QUuid::createUuid());
    projekt.beteiligte.insert(projekt.beteiligte.end(), {extern_, zweiteB, unbekannt});

    // Sets the free text and no id, so the person has to be found by matching the names in the
    // text with the participants. Both "/" and "," separate names.
    const auto mitText = [&](const char* text) {
        ProjektAufgabe a = aufgabe(QStringLiteral("t"), 1.0);
        a.verantwortlich = QString::fromUtf8(text);
        return a;
    };
    ProjektAufgabe erledigt = meine(1.0);
    erledigt.status = ProjektAufgabe::Status::abgenommen;
    ProjektAufgabe meilenstein = meine(1.0);
    meilenstein.art = ProjektAufgabe::Art::milestone;
    projekt.aufgaben = {
        meine(1.0),
        mitText("Ich / Extern"),       // one linked, one not: mine
        mitText("Ich, Zweite"),        // two linked
        mitText("Unbekannt"),          // a stale link, as no link at all
        mitText("Zweite, Unbekannt"),  // a stale link beside a live one: the live one's
        mitText("Extern"),             // no pool link
        mitText(""),                   // nobody
        erledigt, meilenstein,
    };
    Project aus = projektMit({ich});
    // A project without active planning adds no load, but its two open tasks are reported as
    // ohnePlanung. Its milestone is not counted there either.
    aus.planungAktiv = false;
    aus.aufgaben = {meine(1.0), meine(2.0), meilenstein};

    const Auslastung a = Arbeitspool::auslastung({projekt, aus}, {ich, zweite}, QString(), 1, am(QDate(2025, 3, 3)));
    // The five counters add up to 9: the seven open tasks of projekt and the two of aus. The
    // accepted task and the milestones appear in none of them. A new reason for skipping a task
    // needs its own counter, or this sum breaks.
    EXPECT_EQ(a.luecke, (Arbeitspool::AuslastungLuecke{.beruecksichtigt = 3, .ohnePlanung = 2, .ohnePoolLink = 2,
                                                       .mehrdeutig = 1, .ohneZuordnung = 1}));
    // Tasks of 1 PT over the next ten working days, four of them in this week.
    EXPECT_THAT(a.zeilen[0].geplantPT, WochenWerte(W{0.8}));
    EXPECT_THAT(a.zeilen[1].geplantPT, WochenWerte(W{0.4}));
}

TEST_F(AuslastungTest, RowsPutStaffFirstAndSortNamesWithoutCase)
{
    const std::vector<Person> pool{person(QStringLiteral("zeta")), person(QStringLiteral("Alpha"), 1.0, Person::Typ::kiAgent),
                                   person(QStringLiteral("Ypsilon")), person(QStringLiteral("Äbel"))};
    // The agent comes last although "Alpha" sorts first by name. Comparing plain code points would
    // give Ypsilon, zeta, Äbel, so the names need a comparison that knows the language and ignores
    // case.
    const Auslastung a = Arbeitspool::auslastung({}, pool, QString(), 1, am(QDate(2025, 3, 3)));
    QStringList namen;
    for (const auto& z : a.zeilen)
        namen.append(z.person.name);
    EXPECT_EQ(namen, (QStringList{"Äbel", "Ypsilon", "zeta", "Alpha"}));
}

TEST_F(AuslastungTest, HorizonBelowOneWeekGivesEmptyLists)
{
    // One task is overdue and would go to week 0, which has no slot here. The row and the count of
    // considered tasks must remain, and no list may be written to.
    projekt.aufgaben = {meine(1.0, am(QDate(2025, 3, 1))), meine(2.0)};
    for (int wochen : {0, -3}) {
        const Auslastung a = rechne(am(QDate(2025, 3, 3)), wochen);
        EXPECT_TRUE(a.wochenStart.empty());
        ASSERT_EQ(a.zeilen.size(), 1u);
        EXPECT_TRUE(a.zeilen[0].geplantPT.empty());
        EXPECT_TRUE(a.zeilen[0].kapazitaetProWoche.empty());
        EXPECT_TRUE(a.zeilen[0].verfuegbarAnteil.empty());
        EXPECT_EQ(a.luecke.beruecksichtigt, 2);
        EXPECT_TRUE(Arbeitspool::teamRollup(a.zeilen, {}, wochen).at(0).geplantPT.empty());
    }
}

TEST(TeamRollupTest, TeamsByNameThenThePersonsWithoutTeam)
{
    const Team beta{QUuid::createUuid(), QStringLiteral("beta")};
    const Team alpha{QUuid::createUuid(), QStringLiteral("Alpha")};
    // Builds a row directly, so the roll-up is tested without the spreading. The availability
    // share is fixed, since the checks below look at load and capacity.
    const auto zeile = [](const char* name, std::optional<QUuid> team, W geplant, W kapazitaet,
                          Person::Typ typ = Person::Typ::intern) {
        Person p = person(QString::fromUtf8(name), std::nullopt, typ);
        p.teamId = team;
        return Arbeitspool::AuslastungsZeile{p, std::move(geplant), std::move(kapazitaet), W{1.0, 1.0}};
    };
    const std::vector<Arbeitspool::AuslastungsZeile> zeilen{
        zeile("b1", beta.id, {1, 2}, {5, 5}),
        zeile("frei", std::nullopt, {0.5, 0}, {2, 2}),
        zeile("a1", alpha.id, {3, 0}, {4, 4}),
        zeile("bot", alpha.id, {9, 9}, {9, 9}, Person::Typ::kiAgent),
        zeile("b2", beta.id, {1, 1}, {5, 3}),
    };
    // The teams are passed as beta, Alpha and must come back by name without regard to case. The
    // group of persons without a team closes the list.
    const auto rollup = Arbeitspool::teamRollup(zeilen, {beta, alpha}, 2);
    ASSERT_EQ(rollup.size(), 3u);
    EXPECT_EQ(rollup[0].team, alpha);
    // The agent belongs to Alpha but is neither a member nor part of the sums; otherwise the load
    // would be {12, 9}.
    EXPECT_EQ(rollup[0].mitglieder, 1);
    EXPECT_EQ(rollup[0].geplantPT, (W{3, 0}));
    EXPECT_EQ(rollup[1].team, beta);
    EXPECT_EQ(rollup[1].mitglieder, 2);
    EXPECT_EQ(rollup[1].geplantPT, (W{2, 3}));
    EXPECT_EQ(rollup[1].kapazitaetProWoche, (W{10, 8}));
    EXPECT_EQ(rollup[2].team, std::nullopt);
    // The group without a team uses the null id, so it still has a stable key.
    EXPECT_EQ(rollup[2].id(), QUuid());
    EXPECT_EQ(rollup[2].kapazitaetProWoche, (W{2, 2}));
}

TEST(TeamRollupTest, AnUnknownTeamSortsWithTheEmptyName)
{
    const Team alpha{QUuid::createUuid(), QStringLiteral("Alpha")};
    Person a = person(QStringLiteral("a"));
    a.teamId = alpha.id;
    Person verwaist = person(QStringLiteral("v"));
    // Points to a team that is not in the list passed to teamRollup. The row survives without a
    // team but sorts by its empty name, so it comes before "Alpha", unlike the persons who have no
    // team id at all.
    verwaist.teamId = QUuid::createUuid();
    const auto rollup = Arbeitspool::teamRollup({{a, W{1}, W{1}, W{1}}, {verwaist, W{2}, W{2}, W{1}}}, {alpha}, 1);
    ASSERT_EQ(rollup.size(), 2u);
    EXPECT_EQ(rollup[0].team, std::nullopt);
    EXPECT_EQ(rollup[0].geplantPT, W{2});
    EXPECT_EQ(rollup[1].team, alpha);
}

} // namespace
} // namespace kx
