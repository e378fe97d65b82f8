/*
 * Checks how meetings, tasks and gates turn into dated rows on a day axis. The zl helpers build
 * records on given days, zlRechnen passes them to Zeitleiste::berechnen with an explicit reference
 * day, and the tests read the result back as rows, range, positions in points and Mondays. Because
 * the reference day is an argument, the expected dates do not depend on the machine's clock. The
 * expected positions rest on a scale of 26 points per day, so changing that scale affects several
 * tests at once.
 */
#include "planning/Zeitleiste.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

// A Wednesday, so the Mondays around it are two and five days away.
const QDate zlHeute(2025, 3, 12);

// Tasks are created at 09:00 and due at 17:00, meetings start at 10:00 and action items are due at
// 00:00. The expected starts and ends are plain days, so the mixed hours also show that the clock
// time does not shift a row.
ProjektAufgabe zlAufgabe(const QString& titel, std::optional<QDate> faellig, QDate erstellt = zlHeute,
                         ProjektAufgabe::Art art = ProjektAufgabe::Art::task)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.createdAt = am(erstellt, 9);
    if (faellig)
        a.faellig = am(*faellig, 17);
    return a;
}

Todo zlTodo(const QString& text, std::optional<QDate> faellig)
{
    Todo t;
    t.id = QUuid::createUuid();
    t.aufgabe = text;
    if (faellig)
        t.fristDatum = am(*faellig, 0);
    return t;
}

Session zlMeeting(const QString& id, QDate tag, std::vector<Todo> todos)
{
    Session s;
    s.id = id;
    // The id appears in the title and, further down, as the prefix of the row ids of this
    // meeting's action items.
    s.title = u"Meeting "_qs + id;
    s.createdAt = am(tag, 10);
    // The action items are reached through analysis, so it needs a value before the arrow is used
    // on the next line.
    s.analysis = Analysis{};
    s.analysis->todos = std::move(todos);
    return s;
}

ProjektGate zlGate(const QString& name, std::optional<QDate> ziel)
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    if (ziel)
        g.zieldatum = am(*ziel, 8);
    return g;
}

Zeitleiste zlRechnen(const std::vector<Session>& meetings, const std::vector<ProjektAufgabe>& aufgaben,
                     const std::vector<ProjektGate>& gates = {}, QDate heute = zlHeute)
{
    // The pointers refer to elements of the caller's list, which must therefore outlive this call.
    // A braced list in the argument does, because a temporary lives until the end of the full
    // expression.
    std::vector<const Session*> zeiger;
    for (const Session& s : meetings)
        zeiger.push_back(&s);
    return Zeitleiste::berechnen(zeiger, aufgaben, gates, heute);
}

std::vector<QString> zlTitel(const Zeitleiste& z)
{
    std::vector<QString> t;
    for (const ZeitleistenZeile& r : z.items())
        t.push_back(r.title);
    return t;
}

// Rows come from due dates alone. The meeting and the gate are still kept in their own lists, so a
// timeline without rows can hold both, and leer() reports missing rows rather than missing input.
TEST(ZeitleisteTest, NothingDatedGivesNoRowsEvenWithMeetingsAndGates)
{
    const auto z = zlRechnen({zlMeeting(u"m1"_qs, zlHeute, {zlTodo(u"ohne Frist"_qs, std::nullopt)})},
                             {zlAufgabe(u"ohne Frist"_qs, std::nullopt)}, {zlGate(u"Gate 1"_qs, zlHeute.addDays(30))});
    EXPECT_TRUE(z.leer());
    EXPECT_EQ(z.meetings().size(), 1u);
    EXPECT_EQ(z.gates().size(), 1u);
}

TEST(ZeitleisteTest, OneTaskDueTodaySpansThirteenDays)
{
    // Two days of margin go before the first row and ten after the last: 10 to 22 March is 13
    // days, and 13 * 26 = 338 points. Today is the third day, so it begins at 2 * 26 = 52. The
    // full width adds 320 points to the axis, and a one-day bar takes 15.6 of its 26 points.
    const auto z = zlRechnen({}, {zlAufgabe(u"heute"_qs, zlHeute)});
    EXPECT_EQ(z.rangeFrom(), zlHeute.addDays(-2));
    EXPECT_EQ(z.rangeTo(), zlHeute.addDays(10));
    EXPECT_DOUBLE_EQ(z.axisWidth(), 338);
    EXPECT_DOUBLE_EQ(z.breite(), 658);
    EXPECT_DOUBLE_EQ(z.x(zlHeute), 52);
    EXPECT_DOUBLE_EQ(z.balkenBreite(z.items().front()), 15.6);
    EXPECT_FALSE(z.ueberfaellig(z.items().front()));
}

// A task whose herkunftTodoId names an action item replaces that item's row. This holds even when
// the task has no due date: undatiert is dropped because b took it over, and b gives no row
// itself, so one row is left out of four records.
TEST(ZeitleisteTest, TakenOverItemShowsOnceAsItsTask)
{
    Todo uebernommen = zlTodo(u"als Aufgabe"_qs, zlHeute.addDays(3));
    Todo undatiert = zlTodo(u"Aufgabe ohne Frist"_qs, zlHeute.addDays(4));
    ProjektAufgabe a = zlAufgabe(u"Aufgabe"_qs, zlHeute.addDays(5));
    a.herkunftTodoId = uebernommen.id;
    ProjektAufgabe b = zlAufgabe(u"Aufgabe ohne Frist"_qs, std::nullopt);
    b.herkunftTodoId = undatiert.id;
    const auto z = zlRechnen({zlMeeting(u"m1"_qs, zlHeute, {uebernommen, undatiert})}, {a, b});
    ASSERT_EQ(z.items().size(), 1u);
    // The row id of a task is "pa-" plus its UUID in upper case without braces. Such a row carries
    // aufgabeId and no sessionId, which tells it apart from an action item's row.
    EXPECT_EQ(z.items()[0].id, u"pa-"_qs + a.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(z.items()[0].aufgabeId, a.id);
    EXPECT_FALSE(z.items()[0].sessionId);
}

TEST(ZeitleisteTest, TakenOverItemStillShowsOnceAfterMeetingAndTaskAreReadAgain)
{
    const Todo todo = zlTodo(u"als Aufgabe"_qs, zlHeute.addDays(3));
    ProjektAufgabe aufgabe = zlAufgabe(u"Aufgabe"_qs, zlHeute.addDays(5));
    aufgabe.herkunftTodoId = todo.id;
    // The link between task and action item is a bare id, so both sides must come back from JSON
    // with the same value. If either lost or renewed it, the item would show up as a second row.
    const auto meeting = decodeJson<Session>(*encodeJson(zlMeeting(u"m1"_qs, zlHeute, {todo})));
    const auto gelesen = decodeJson<ProjektAufgabe>(*encodeJson(aufgabe));
    ASSERT_TRUE(meeting && gelesen);
    const auto z = zlRechnen({*meeting}, {*gelesen});
    ASSERT_EQ(z.items().size(), 1u);
    EXPECT_EQ(z.items()[0].aufgabeId, aufgabe.id);
}

// A row runs from the meeting day or the creation day to the due day. When that start would lie
// after the due day, the row shrinks to the due day: "spät angelegt" is created on day +3 but due
// on day +1, so it starts and ends on +1. A milestone ignores its creation day, here -20, and sits
// on its due day.
TEST(ZeitleisteTest, RowStartsAndEnds)
{
    const Todo vorMeeting = zlTodo(u"vor dem Meeting fällig"_qs, zlHeute.addDays(-3));
    const Todo normal = zlTodo(u"nach dem Meeting"_qs, zlHeute.addDays(6));
    const auto z = zlRechnen(
        {zlMeeting(u"m1"_qs, zlHeute.addDays(-1), {vorMeeting, normal})},
        {zlAufgabe(u"Meilenstein"_qs, zlHeute.addDays(4), zlHeute.addDays(-20), ProjektAufgabe::Art::milestone),
         zlAufgabe(u"spät angelegt"_qs, zlHeute.addDays(1), zlHeute.addDays(3)),
         zlAufgabe(u"früh angelegt"_qs, zlHeute.addDays(2), zlHeute.addDays(-5), ProjektAufgabe::Art::termin)});
    struct Fall {
        QString titel;
        QDate start, end;
        bool milestone;
    };
    // Listed by due day, -3, +1, +2, +4 and +6, which is the order the rows must come in although
    // meeting and tasks were passed separately.
    const Fall faelle[] = {
        {u"vor dem Meeting fällig"_qs, zlHeute.addDays(-3), zlHeute.addDays(-3), false},
        {u"spät angelegt"_qs, zlHeute.addDays(1), zlHeute.addDays(1), false},
        {u"früh angelegt"_qs, zlHeute.addDays(-5), zlHeute.addDays(2), false},
        {u"Meilenstein"_qs, zlHeute.addDays(4), zlHeute.addDays(4), true},
        {u"nach dem Meeting"_qs, zlHeute.addDays(-1), zlHeute.addDays(6), false},
    };
    ASSERT_EQ(z.items().size(), std::size(faelle));
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const ZeitleistenZeile& r = z.items()[i];
        EXPECT_EQ(r.title, faelle[i].titel);
        EXPECT_EQ(r.start, faelle[i].start) << faelle[i].titel.toStdString();
        EXPECT_EQ(r.end, faelle[i].end) << faelle[i].titel.toStdString();
        EXPECT_EQ(r.isMilestone, faelle[i].milestone) << faelle[i].titel.toStdString();
    }
    // The action item due before its meeting is a one-day bar on the due day.
    EXPECT_DOUBLE_EQ(z.balkenBreite(z.items()[0]), 15.6);
    EXPECT_EQ(z.items()[0].sessionId, u"m1"_qs);
    EXPECT_EQ(z.items()[0].id, u"m1"_qs + vorMeeting.id.toString(QUuid::WithoutBraces).toUpper());
    // The milestone's row is indented to 8 points left of the start of its day. The range opens on
    // day -7, so day +4 begins at 11 * 26 = 286 and the indent is 278.
    EXPECT_DOUBLE_EQ(z.zeilenEinzug(z.items()[3]), z.x(zlHeute.addDays(4)) - 8);
    // The earliest row start, not the meeting day, opens the range.
    EXPECT_EQ(z.rangeFrom(), zlHeute.addDays(-7));
}

// Sorting by due day has to be stable. The five entries due on day +3 keep the order in which they
// were passed, meetings before tasks, while t0 and "früher" move to the front because they are due
// earlier.
TEST(ZeitleisteTest, EqualDueDaysKeepMeetingsThenTasksInGivenOrder)
{
    const QDate tag = zlHeute.addDays(3);
    const auto z = zlRechnen({zlMeeting(u"alt"_qs, zlHeute.addDays(-9), {zlTodo(u"a1"_qs, tag), zlTodo(u"a2"_qs, tag)}),
                              zlMeeting(u"neu"_qs, zlHeute.addDays(-2), {zlTodo(u"n1"_qs, tag), zlTodo(u"früher"_qs, zlHeute)})},
                             {zlAufgabe(u"t1"_qs, tag), zlAufgabe(u"t0"_qs, zlHeute.addDays(-1)), zlAufgabe(u"t2"_qs, tag)});
    EXPECT_EQ(zlTitel(z), (std::vector<QString>{u"t0"_qs, u"früher"_qs, u"a1"_qs, u"a2"_qs, u"n1"_qs, u"t1"_qs, u"t2"_qs}));
}

// Only an accepted task is done, and a done row is not overdue however old it is. A task waiting
// for acceptance is still open, so being due yesterday makes it overdue. An untitled task gets a
// placeholder title, whereas an action item without text stays empty.
TEST(ZeitleisteTest, DoneOverdueTitlesAndOwners)
{
    ProjektAufgabe abgenommen = zlAufgabe(QString(), zlHeute.addDays(-4));
    abgenommen.status = ProjektAufgabe::Status::abgenommen;
    ProjektAufgabe zurAbnahme = zlAufgabe(u"zur Abnahme"_qs, zlHeute.addDays(-1));
    zurAbnahme.status = ProjektAufgabe::Status::zurAbnahme;
    zurAbnahme.verantwortlich = u"Jana"_qs;
    Todo leer = zlTodo(QString(), zlHeute);
    leer.owner = QString();
    const auto z = zlRechnen({zlMeeting(u"m"_qs, zlHeute, {leer})}, {abgenommen, zurAbnahme});
    ASSERT_EQ(z.items().size(), 3u);
    EXPECT_EQ(z.items()[0].title, u"(ohne Titel)"_qs);
    EXPECT_TRUE(z.items()[0].done);
    EXPECT_FALSE(z.ueberfaellig(z.items()[0]));
    EXPECT_FALSE(z.items()[0].owner);
    EXPECT_FALSE(z.items()[1].done);
    EXPECT_TRUE(z.ueberfaellig(z.items()[1])) << "yesterday is overdue";
    EXPECT_EQ(z.items()[1].owner, u"Jana"_qs);
    EXPECT_EQ(z.items()[2].title, QString()) << "an action item keeps its empty text";
    EXPECT_FALSE(z.ueberfaellig(z.items()[2])) << "today is not overdue";
}

TEST(ZeitleisteTest, GatesMoveOnlyTheEndAndMeetingsOnlyTheStart)
{
    // The meeting on day -30 opens the range at -32 and the gate on day +20 closes it at +30. The
    // meeting on day +40 and the gate on day -60 leave both ends alone, and the gate without a
    // target date is dropped from the list.
    const auto z = zlRechnen({zlMeeting(u"alt"_qs, zlHeute.addDays(-30), {}), zlMeeting(u"später"_qs, zlHeute.addDays(40), {})},
                             {zlAufgabe(u"heute"_qs, zlHeute)},
                             {zlGate(u"Vorher"_qs, zlHeute.addDays(-60)), zlGate(u"Danach"_qs, zlHeute.addDays(20)),
                              zlGate(u"Ohne Ziel"_qs, std::nullopt)});
    EXPECT_EQ(z.rangeFrom(), zlHeute.addDays(-32));
    EXPECT_EQ(z.rangeTo(), zlHeute.addDays(30));
    ASSERT_EQ(z.gates().size(), 2u);
    EXPECT_LT(z.x(z.gates()[0].tag), 0) << "a gate before the range lies left of the axis";
}

TEST(ZeitleisteTest, MondayLabelsAndGridLines)
{
    // Today is a Tuesday: the Monday before lies 26 points away and gets no label.
    const QDate dienstag(2025, 3, 11);
    // The helper's default creation day is 12 March, so the row runs from there to 31 March. With
    // the margins the range reaches back at least to the 10th and on to 10 April, which holds the
    // Mondays 10, 17, 24 and 31 March and 7 April.
    const auto z = zlRechnen({}, {zlAufgabe(u"x"_qs, dienstag.addDays(20))}, {}, dienstag);
    const auto montage = z.montage();
    ASSERT_FALSE(montage.empty());
    for (const QDate& m : montage)
        EXPECT_EQ(m.dayOfWeek(), Qt::Monday);
    EXPECT_EQ(montage.front(), QDate(2025, 3, 10));
    EXPECT_EQ(montage.back(), QDate(2025, 4, 7));
    EXPECT_EQ(montage.size(), 5u);
    EXPECT_FALSE(z.montagBeschriftet(QDate(2025, 3, 10)));
    EXPECT_TRUE(z.montagBeschriftet(QDate(2025, 3, 17)));
    // Only the Mondays of a window are walked.
    EXPECT_EQ(z.montage(QDate(2025, 3, 18), QDate(2025, 3, 31)), (std::vector<QDate>{QDate(2025, 3, 24), QDate(2025, 3, 31)}));
}

TEST(ZeitleisteTest, ShortGateNames)
{
    // The short name is the first word, cut to six characters as a reader counts them: U plus a
    // combining diaeresis is one, so seven UTF-16 units remain in that case. Leading blanks are
    // skipped, and a name made of blanks alone comes back unchanged.
    const std::pair<QString, QString> faelle[] = {
        {u"Konzept Freigabe"_qs, u"Konzep"_qs},
        {u"G1 Start"_qs, u"G1"_qs},
        {u"  Go  Live"_qs, u"Go"_qs},
        {QString(), QString()},
        {u"   "_qs, u"   "_qs},
        {u"U\u0308bergabe Los 1"_qs, u"U\u0308berga"_qs},
        {u"Abnahme"_qs, u"Abnahm"_qs},
    };
    for (const auto& [name, kurz] : faelle)
        EXPECT_EQ(Zeitleiste::shortGateName(name), kurz) << name.toStdString();
}

TEST(ZeitleisteTest, DueDatesAcrossTheYearsOneToNineThousandStayBounded)
{
    ProjektAufgabe frueh = zlAufgabe(u"Jahr 1"_qs, QDate(1, 1, 1), QDate(1, 1, 1));
    ProjektAufgabe spaet = zlAufgabe(u"Jahr 9999"_qs, QDate(9999, 12, 31));
    ProjektAufgabe unsinn = zlAufgabe(u"weit draußen"_qs, std::nullopt);
    // A time this far out fits no calendar date, so the row must be held at the edge of the
    // supported years. Otherwise the range and the positions checked below would grow without
    // bound.
    unsinn.faellig = Date::fromSeconds(1e300);
    ProjektAufgabe vorher = zlAufgabe(u"weit davor"_qs, std::nullopt);
    vorher.faellig = Date::fromSeconds(-1e300);
    vorher.createdAt = Date::fromSeconds(-1e300);
    const auto z = zlRechnen({}, {frueh, spaet, unsinn, vorher});
    EXPECT_EQ(z.rangeFrom(), QDate(1, 1, 1)) << "moving back beyond year 1 keeps the day";
    EXPECT_EQ(z.rangeTo(), QDate(9999, 12, 31));
    const double tage = double(QDate(9999, 12, 31).toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1);
    EXPECT_DOUBLE_EQ(z.axisWidth(), 26 * tage);
    // The 3652059 days at 26 points make 94953534 points, still well inside an int.
    EXPECT_LT(z.breite(), double(std::numeric_limits<int>::max()));
    for (const ZeitleistenZeile& r : z.items()) {
        EXPECT_GE(z.x(r.start), 0) << r.title.toStdString();
        EXPECT_LE(z.x(r.end), z.axisWidth()) << r.title.toStdString();
    }
    // A window far out on the axis finds its Mondays without walking from the start.
    const auto [von, bis] = z.tageIn(z.x(QDate(9000, 1, 1)), z.x(QDate(9000, 1, 1)) + 1600);
    // The 1600 points cover day offsets 0 to 61, since 61 * 26 = 1586. 1 January 9000 is a
    // Wednesday, so the Mondays lie at offsets 5, 12 and so on up to 61, nine in all.
    EXPECT_EQ(von, QDate(9000, 1, 1));
    EXPECT_EQ(z.montage(von, bis).size(), 9u);
}

} // namespace
} // namespace kx
