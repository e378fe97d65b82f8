/*
 * Checks which loose to-dos and project tasks a filter of the daily list lets through, and in what
 * order. The clock is passed in as jetzt, so each test fixes its own moment; the windows are then
 * worked out in local time from midnight. loseGefiltert() returns pointers into the given list,
 * and projektGefiltert() returns pairs of project and task pointing into the given projects, so
 * those inputs must outlive the results. Project tasks may borrow the date of their gate and can
 * be narrowed to one person.
 */
#include "model/DailyTodoLogic.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kx {
namespace {

using A = TodoFilter::Art;

// Left-out time arguments give midnight, the border from which the windows are counted.
QDateTime berlin(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s)); // local time, pinned to Europe/Berlin
}

// The done flag and the time of completion are set separately, so that a done item without a time
// can be built; the order of the done list depends on that difference.
LoseAufgabe todoMit(const QString& titel, std::optional<QDateTime> faellig, bool erledigt = false,
                    AufgabenKontext k = AufgabenKontext::intern, std::optional<QDateTime> erledigtAm = std::nullopt)
{
    LoseAufgabe a = LoseAufgabe::neu();
    a.titel = titel;
    a.erledigt = erledigt;
    a.kontext = k;
    if (faellig)
        a.faellig = Date::fromDateTime(*faellig);
    if (erledigtAm)
        a.erledigtAm = Date::fromDateTime(*erledigtAm);
    return a;
}

// Titles are given in result order, so comparing them checks both the selection and the sorting.
QStringList titelVon(const std::vector<const LoseAufgabe*>& liste)
{
    QStringList out;
    for (const LoseAufgabe* a : liste)
        out << a->titel;
    return out;
}

QStringList titelVon(const std::vector<ProjektTreffer>& liste)
{
    QStringList out;
    for (const ProjektTreffer& t : liste)
        out << t.aufgabe->titel;
    return out;
}

// Kind and status keep their defaults, with which a task counts as open. Tests that need something
// else change the returned copy.
ProjektAufgabe taskMit(const QString& titel, std::optional<QDateTime> faellig = std::nullopt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    if (faellig)
        a.faellig = Date::fromDateTime(*faellig);
    return a;
}

class DailyTodoLogicTest : public test::IsolatedTest {};

// Today is 10 March 2026, in the afternoon; the windows count from midnight.
TEST_F(DailyTodoLogicTest, DayWindowsEndAtTomorrowAndSevenDaysOnWithoutLowerBound)
{
    // The afternoon hour matters: counted from now, a 24-hour window would still include midnight
    // of the 11th, only eight and a half hours away.
    const QDateTime jetzt = berlin(2026, 3, 10, 15, 30);
    struct Fall {
        QDateTime faellig;
        bool heute;
        bool woche;
    };
    // The upper borders are exclusive: today ends at 00:00 on the 11th and the week at 00:00 on
    // the 17th, with the last second before each still inside. The overdue row shows that nothing
    // is too old for either window.
    const Fall faelle[] = {
        {berlin(2026, 3, 10, 0, 0, 0), true, true},
        {berlin(2026, 3, 10, 23, 59, 59), true, true},
        {berlin(2026, 3, 11, 0, 0, 0), false, true},
        {berlin(2026, 3, 16, 23, 59, 59), false, true},
        {berlin(2026, 3, 17, 0, 0, 0), false, false},
        {berlin(2025, 3, 10, 9, 0), true, true}, // a year overdue
    };
    for (const Fall& f : faelle) {
        const std::vector<LoseAufgabe> liste{todoMit(QStringLiteral("x"), f.faellig)};
        const auto text = f.faellig.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::heute), jetzt).size(), f.heute ? 1u : 0u) << text;
        EXPECT_EQ(DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::woche), jetzt).size(), f.woche ? 1u : 0u) << text;
        // The open filter has no date limit, so the item due on the 17th, outside both windows,
        // appears here.
        EXPECT_EQ(DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::offen), jetzt).size(), 1u) << text;

        // A project task with the same date falls into the same windows.
        Project p;
        p.aufgaben = {taskMit(QStringLiteral("t"), f.faellig)};
        // Only the address of p is stored, so p must stay alive until the checks of this pass are
        // done.
        const std::vector<const Project*> projects{&p};
        EXPECT_EQ(DailyTodoLogic::projektGefiltert(projects, TodoFilter::zeit(A::heute), std::nullopt, jetzt).size(),
                  f.heute ? 1u : 0u) << text;
        EXPECT_EQ(DailyTodoLogic::projektGefiltert(projects, TodoFilter::zeit(A::woche), std::nullopt, jetzt).size(),
                  f.woche ? 1u : 0u) << text;
    }
}

TEST_F(DailyTodoLogicTest, OnTheDayClocksGoForwardTomorrowIsTwentyThreeHoursAway)
{
    // 29 March 2026: 02:00 becomes 03:00 in Berlin.
    const QDateTime jetzt = berlin(2026, 3, 29, 10, 0);
    const QDateTime tagesBeginn = berlin(2026, 3, 29);
    // Due times are set in elapsed seconds from midnight. This day has 23 hours, so 23 h minus one
    // second is still today, while 23 h 30 min is already 00:30 on the 30th. A fixed day of 24
    // hours would wrongly take in the second one.
    const std::vector<LoseAufgabe> liste{
        todoMit(QStringLiteral("vor Mitternacht"), tagesBeginn.addSecs(23 * 3600 - 1)),
        todoMit(QStringLiteral("nach Mitternacht"), tagesBeginn.addSecs(23 * 3600 + 1800)),
    };
    EXPECT_EQ(titelVon(DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::heute), jetzt)),
              QStringList{QStringLiteral("vor Mitternacht")});
    // The week still ends at midnight seven calendar days on (6 × 24 h + 23 h).
    const std::vector<LoseAufgabe> woche{
        todoMit(QStringLiteral("letzte Minute"), berlin(2026, 4, 4, 23, 59)),
        todoMit(QStringLiteral("zu spät"), berlin(2026, 4, 5, 0, 0)),
    };
    // Seven fixed days of 24 hours would end at 01:00 on 5 April and let the item due at 00:00
    // through.
    EXPECT_EQ(titelVon(DailyTodoLogic::loseGefiltert(woche, TodoFilter::zeit(A::woche), jetzt)),
              QStringList{QStringLiteral("letzte Minute")});
}

TEST_F(DailyTodoLogicTest, TheClockIsReadInLocalTimeWhateverZoneItCarries)
{
    // 23:30 UTC on 10 March is 00:30 on 11 March in Berlin: "today" is the 11th.
    const QDateTime jetzt(QDate(2026, 3, 10), QTime(23, 30), Qt::UTC);
    const std::vector<LoseAufgabe> liste{todoMit(QStringLiteral("am 11."), berlin(2026, 3, 11, 18, 0))};
    // If the date were taken from the UTC value, today would end at 00:00 on the 11th and this
    // item would be missing.
    EXPECT_EQ(DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::heute), jetzt).size(), 1u);
}

TEST_F(DailyTodoLogicTest, FiltersSelectAndOrderLooseToDos)
{
    const QDateTime jetzt = berlin(2026, 3, 10, 9, 0);
    // The order is mixed on purpose, with pairs that tie: two open items without a date, two due
    // at the same minute and two done without a time. Ties must come out in list order.
    const std::vector<LoseAufgabe> liste{
        todoMit(QStringLiteral("ohne Datum A"), std::nullopt, false, AufgabenKontext::lead),
        todoMit(QStringLiteral("morgen"), berlin(2026, 3, 11, 8, 0)),
        todoMit(QStringLiteral("ohne Datum B"), std::nullopt),
        todoMit(QStringLiteral("heute spät"), berlin(2026, 3, 10, 20, 0), false, AufgabenKontext::akquise),
        todoMit(QStringLiteral("heute spät 2"), berlin(2026, 3, 10, 20, 0)),
        todoMit(QStringLiteral("erledigt heute fällig"), berlin(2026, 3, 10, 9, 0), true, AufgabenKontext::intern,
                berlin(2026, 3, 9, 12, 0)),
        todoMit(QStringLiteral("erledigt ohne Zeit"), std::nullopt, true),
        todoMit(QStringLiteral("erledigt zuletzt"), std::nullopt, true, AufgabenKontext::intern,
                berlin(2026, 3, 10, 8, 0)),
        todoMit(QStringLiteral("erledigt ohne Zeit 2"), std::nullopt, true),
    };
    // The titles contain umlauts, so the literals are decoded as UTF-8.
    const auto L = [](std::initializer_list<const char*> titel) {
        QStringList out;
        for (const char* t : titel)
            out << QString::fromUtf8(t);
        return out;
    };
    // Open items are sorted by due date, with undated ones last. Done items run from the latest
    // completion backwards, so 10 March 08:00 comes before 9 March 12:00, and those without a time
    // follow. A context shows open items only: the done ones here all belong to intern and yet are
    // missing from its row.
    const std::pair<TodoFilter, QStringList> faelle[] = {
        {TodoFilter::zeit(A::heute), L({"heute spät", "heute spät 2"})},
        {TodoFilter::zeit(A::woche), L({"heute spät", "heute spät 2", "morgen"})},
        {TodoFilter::zeit(A::offen), L({"heute spät", "heute spät 2", "morgen", "ohne Datum A", "ohne Datum B"})},
        {TodoFilter::zeit(A::erledigt),
         L({"erledigt zuletzt", "erledigt heute fällig", "erledigt ohne Zeit", "erledigt ohne Zeit 2"})},
        {TodoFilter::fuer(AufgabenKontext::intern), L({"heute spät 2", "morgen", "ohne Datum B"})},
        {TodoFilter::fuer(AufgabenKontext::lead), L({"ohne Datum A"})},
        {TodoFilter::fuer(AufgabenKontext::akquise), L({"heute spät"})},
        {TodoFilter::fuer(AufgabenKontext::privat), {}},
    };
    for (const auto& [filter, erwartet] : faelle) {
        EXPECT_EQ(titelVon(DailyTodoLogic::loseGefiltert(liste, filter, jetzt)), erwartet)
            << int(filter.art) << " " << int(filter.kontext);
        // Empty input must give an empty result for every filter, whichever sorting it uses.
        EXPECT_TRUE(DailyTodoLogic::loseGefiltert({}, filter, jetzt).empty());
        EXPECT_TRUE(DailyTodoLogic::projektGefiltert({}, filter, std::nullopt, jetzt).empty());
    }
    // The result points into the given list: no copies.
    EXPECT_EQ(DailyTodoLogic::loseGefiltert(liste, TodoFilter::fuer(AufgabenKontext::lead), jetzt).front(), &liste[0]);
}

TEST_F(DailyTodoLogicTest, InvariantsHoldOverManyRandomToDos)
{
    const QDateTime jetzt = berlin(2026, 3, 29, 1, 30); // the night clocks go forward
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 zufall(4711);
    std::vector<LoseAufgabe> liste;
    for (int i = 0; i < 400; ++i) {
        std::optional<QDateTime> faellig;
        // About three in four items get a due date, between six days back and just under fourteen
        // days ahead. That puts items before, inside and after both windows.
        if (zufall() % 4 != 0)
            faellig = jetzt.addSecs(qint64(zufall() % (20 * 86400)) - 6 * 86400);
        liste.push_back(todoMit(QString::number(i), faellig, zufall() % 5 == 0,
                                alleAufgabenKontexte[zufall() % alleAufgabenKontexte.size()]));
    }
    const auto heute = DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::heute), jetzt);
    const auto woche = DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::woche), jetzt);
    const auto offen = DailyTodoLogic::loseGefiltert(liste, TodoFilter::zeit(A::offen), jetzt);
    // Compares addresses, not contents, so an item counts as contained only if it is the same
    // element of liste.
    const auto enthaelt = [](const std::vector<const LoseAufgabe*>& gross, const std::vector<const LoseAufgabe*>& klein) {
        return std::all_of(klein.begin(), klein.end(),
                           [&](const LoseAufgabe* a) { return std::find(gross.begin(), gross.end(), a) != gross.end(); });
    };
    // Without these two checks, the containment below could hold trivially, with an empty day or a
    // week equal to it.
    EXPECT_FALSE(heute.empty());
    EXPECT_GT(woche.size(), heute.size());
    EXPECT_TRUE(enthaelt(woche, heute));
    EXPECT_TRUE(enthaelt(offen, woche));
    // The lists of all contexts are put together and sorted by address, as their order differs
    // from that of the open list. Duplicates are kept, so an item that showed up in two contexts
    // would break the equality just as a missing one would.
    std::vector<const LoseAufgabe*> kontexte;
    for (AufgabenKontext k : alleAufgabenKontexte) {
        const auto teil = DailyTodoLogic::loseGefiltert(liste, TodoFilter::fuer(k), jetzt);
        kontexte.insert(kontexte.end(), teil.begin(), teil.end());
    }
    std::sort(kontexte.begin(), kontexte.end());
    // A copy, because offen is const and its own order must not be changed.
    auto offenSortiert = offen;
    std::sort(offenSortiert.begin(), offenSortiert.end());
    EXPECT_EQ(kontexte, offenSortiert); // the contexts partition the open list
}

TEST_F(DailyTodoLogicTest, ProjectTasksByKindStatusGateAndOrder)
{
    const QDateTime jetzt = berlin(2026, 3, 10, 9, 0);
    Project p1;
    p1.id = QStringLiteral("p1");
    // The three gates cover the cases for a borrowed date: inside today, no date at all, and
    // beyond the week.
    ProjektGate gateHeute;
    gateHeute.id = QUuid::createUuid();
    gateHeute.zieldatum = Date::fromDateTime(berlin(2026, 3, 10, 17, 0));
    ProjektGate gateOhneDatum;
    gateOhneDatum.id = QUuid::createUuid();
    ProjektGate gateSpaeter;
    gateSpaeter.id = QUuid::createUuid();
    gateSpaeter.zieldatum = Date::fromDateTime(berlin(2026, 4, 1, 17, 0));
    p1.gates = {gateHeute, gateOhneDatum, gateSpaeter};

    // Each helper takes the task by value and returns the changed copy, so it can wrap taskMit()
    // inside the list below.
    auto mitArt = [](ProjektAufgabe a, ProjektAufgabe::Art art) { a.art = art; return a; };
    auto mitStatus = [](ProjektAufgabe a, ProjektAufgabe::Status s) { a.status = s; return a; };
    auto mitGate = [](ProjektAufgabe a, std::optional<QUuid> g) { a.gateId = g; return a; };

    // Milestones, topics, appointments and accepted tasks fall out even though they are due now; a
    // task awaiting acceptance still counts as open. The first task has no date of its own and
    // comes into today only through its gate. A gate id that the project does not know is treated
    // like no date, so that task is found under the open filter alone.
    p1.aufgaben = {
        mitGate(taskMit(QStringLiteral("über Gate heute")), gateHeute.id),
        taskMit(QStringLiteral("p1 morgen"), berlin(2026, 3, 11, 9, 0)),
        mitArt(taskMit(QStringLiteral("Meilenstein"), jetzt), ProjektAufgabe::Art::milestone),
        mitArt(taskMit(QStringLiteral("Thema"), jetzt), ProjektAufgabe::Art::topic),
        mitArt(taskMit(QStringLiteral("Termin"), jetzt), ProjektAufgabe::Art::termin),
        mitStatus(taskMit(QStringLiteral("abgenommen"), jetzt), ProjektAufgabe::Status::abgenommen),
        mitStatus(taskMit(QStringLiteral("zur Abnahme"), berlin(2026, 3, 10, 12, 0)), ProjektAufgabe::Status::zurAbnahme),
        mitGate(taskMit(QStringLiteral("Gate unbekannt")), QUuid::createUuid()),
        mitGate(taskMit(QStringLiteral("Gate ohne Datum")), gateOhneDatum.id),
        // A task's own date wins over its gate's, either way.
        mitGate(taskMit(QStringLiteral("morgen trotz Gate heute"), berlin(2026, 3, 11, 10, 0)), gateHeute.id),
        mitGate(taskMit(QStringLiteral("heute trotz Gate später"), berlin(2026, 3, 10, 11, 0)), gateSpaeter.id),
    };
    // A second project with a task due at 12:00, the same time as one in p1, makes the order
    // across projects visible.
    Project p2;
    p2.id = QStringLiteral("p2");
    p2.aufgaben = {
        mitStatus(taskMit(QStringLiteral("p2 im Test"), berlin(2026, 3, 10, 12, 0)), ProjektAufgabe::Status::inTest),
        taskMit(QStringLiteral("p2 ohne Datum")),
    };
    const std::vector<const Project*> projects{&p1, &p2};
    const auto L = [](std::initializer_list<const char*> titel) {
        QStringList out;
        for (const char* t : titel)
            out << QString::fromUtf8(t);
        return out;
    };
    // For today this gives 11:00, then the two at 12:00, then the task dated only by its gate,
    // which sorts among the undated ones. The done filter and the context filters return no
    // project tasks, not even the accepted one.
    const std::pair<TodoFilter, QStringList> faelle[] = {
        // Same own date: project order, then task order; the gate's date never orders.
        {TodoFilter::zeit(A::heute), L({"heute trotz Gate später", "zur Abnahme", "p2 im Test", "über Gate heute"})},
        {TodoFilter::zeit(A::woche), L({"heute trotz Gate später", "zur Abnahme", "p2 im Test", "p1 morgen",
                                        "morgen trotz Gate heute", "über Gate heute"})},
        {TodoFilter::zeit(A::offen),
         L({"heute trotz Gate später", "zur Abnahme", "p2 im Test", "p1 morgen", "morgen trotz Gate heute",
            "über Gate heute", "Gate unbekannt", "Gate ohne Datum", "p2 ohne Datum"})},
        {TodoFilter::zeit(A::erledigt), {}},
        {TodoFilter::fuer(AufgabenKontext::intern), {}},
    };
    for (const auto& [filter, erwartet] : faelle) {
        const auto treffer = DailyTodoLogic::projektGefiltert(projects, filter, std::nullopt, jetzt);
        EXPECT_EQ(titelVon(treffer), erwartet) << int(filter.art);
        // The count is computed by a function of its own and must agree with the length of the
        // list for every filter.
        EXPECT_EQ(DailyTodoLogic::projektAnzahl(projects, filter, std::nullopt, jetzt), erwartet.size());
        // The task must lie inside the task array of the very project it is paired with. This
        // rules out copies and a mix-up between p1 and p2.
        for (const ProjektTreffer& t : treffer)
            EXPECT_TRUE(t.aufgabe >= t.projekt->aufgaben.data()
                        && t.aufgabe < t.projekt->aufgaben.data() + t.projekt->aufgaben.size());
    }
}

TEST_F(DailyTodoLogicTest, APersonKeepsOnlyTheirTasksByLinkOrByName)
{
    const QDateTime jetzt = berlin(2026, 3, 10, 9, 0);
    Person ich;
    ich.id = QUuid::createUuid();
    ich.name = QStringLiteral("Jana Kühn");
    Beteiligter meiner;
    meiner.id = QUuid::createUuid();
    meiner.name = QStringLiteral("J. K.");
    // This link ties the participant to the person. The name "J. K." differs from the person's on
    // purpose, so a match can only come from the link.
    meiner.personId = ich.id;
    Beteiligter fremder;
    fremder.id = QUuid::createUuid();
    fremder.name = QStringLiteral("Bernd Ott");
    Project p;
    p.beteiligte = {meiner, fremder};

    ProjektAufgabe zugewiesen = taskMit(QStringLiteral("zugewiesen"));
    // Tasks refer to the participant's id, not the person's, so finding the person takes two
    // steps: task to participant, participant to person.
    zugewiesen.zugewiesenId = meiner.id;
    ProjektAufgabe verantwortlich = taskMit(QStringLiteral("verantwortlich"));
    verantwortlich.verantwortlichId = meiner.id;
    ProjektAufgabe fremdTrotzName = taskMit(QStringLiteral("fremd trotz Name"));
    // A link outranks the text: the name below is that of the person sought, but the task is
    // assigned to someone else and must not appear.
    fremdTrotzName.zugewiesenId = fremder.id;
    fremdTrotzName.verantwortlich = QStringLiteral("Jana Kühn");
    ProjektAufgabe nurName = taskMit(QStringLiteral("nur Name"));
    // Without a link the text decides. The name is found although it stands second after a comma,
    // in lower case and without its umlaut.
    nurName.verantwortlich = QStringLiteral("Bernd Ott, jana kuhn");
    ProjektAufgabe andererName = taskMit(QStringLiteral("anderer Name"));
    andererName.verantwortlich = QStringLiteral("Bernd Ott");
    p.aufgaben = {zugewiesen, verantwortlich, fremdTrotzName, nurName, andererName};
    const std::vector<const Project*> projects{&p};

    EXPECT_EQ(titelVon(DailyTodoLogic::projektGefiltert(projects, TodoFilter::zeit(A::offen), ich, jetzt)),
              (QStringList{QStringLiteral("zugewiesen"), QStringLiteral("verantwortlich"), QStringLiteral("nur Name")}));
    // With no person given, nothing is narrowed and all five tasks come back.
    EXPECT_EQ(DailyTodoLogic::projektGefiltert(projects, TodoFilter::zeit(A::offen), std::nullopt, jetzt).size(), 5u);
}

} // namespace
} // namespace kx
