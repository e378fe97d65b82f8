/*
 * Drives the timeline tab of the project screen from button to saved file, with real stores, a
 * local LLM test server as provider and a fixed clock. Helpers put meetings and tasks into the
 * stores, zeitplan() opens the tab on them, and a click on its AI button starts a run that asks
 * the server meeting by meeting and writes the dates back into the session store. Replies have to
 * be queued before the click, and results count only once the run has ended. The later tests leave
 * the AI aside and check the chart under mouse, keyboard, extreme dates and a change of day.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "planning/Kalendertag.h"
#include "support/LLMTestServer.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "ui/project/ProjektFixture.h"
#include "ui/timeline/FristenAbleitung.h"
#include "ui/timeline/GanttFlaeche.h"
#include "ui/timeline/ProjectTimelineView.h"
#include "ui/timeline/TimelineSection.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Expected dates go through the same Kalendertag::beginn as the dates put into the stores, so they
// can be compared with ==. A reply of "2026-03-10" has to end up equal to tlTag(2026, 3, 10).
Date tlTag(int jahr, int monat, int tag)
{
    return Kalendertag::beginn(QDate(jahr, monat, tag));
}

// The parameter fills fristDatum, the real date; the text field frist stays empty and is set by
// hand where a test needs it. Each call makes a new id, so two items with the same text are still
// different items.
Todo tlTodo(const QString& text, std::optional<Date> frist = std::nullopt)
{
    return {.id = QUuid::createUuid(), .aufgabe = text, .owner = std::nullopt, .frist = std::nullopt,
            .fristDatum = frist, .zeitmarke = std::nullopt, .done = false};
}

// Adds the test server, the fixed clock and one project to the base fixture. The project screen is
// opened lazily by zeitplan(), so a test can fill the stores before or after the tab exists.
class ZeitplanTest : public test::ProjektFixture {
protected:
    void SetUp() override
    {
        kx::test::ohneKIUmgebung();
        ProjektFixture::SetUp();
        // "Today" is 6 March 2026 in every test until it sets the clock again; the chart's opening
        // position and its range are worked out from this day.
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        server = std::make_unique<test::LLMTestServer>();
        // The provider settings point at the local server, which therefore has to be running
        // first. A failed save ends the set-up, and the test body is then not run.
        ASSERT_TRUE(LLMEinstellungen::shared().speichern(
            {ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
        projekt = projects->create(u"Neubau"_s);
    }
    void TearDown() override
    {
        // The base fixture goes down while the server still answers and the clock is still fixed.
        // The clock is shared by the whole program: left fixed, it would carry this test's day
        // into the next one.
        ProjektFixture::TearDown();
        server.reset();
        Clock::reset();
    }

    // A meeting of the project with its action items, started on the given day at 9:00.
    Session besprechung(const QString& id, QDate tag, std::vector<Todo> todos)
    {
        // What comes back is a copy of what was added. Later changes in the store do not show in
        // it, so tests read results through gespeichert() or vonPlatte().
        Session s;
        s.id = id;
        s.title = u"Runde "_s + id;
        s.createdAt = Date::fromDateTime(QDateTime(tag, QTime(9, 0)));
        s.status = SessionStatus::analyzed;
        s.projectId = projekt.id;
        s.analysis = Analysis{};
        s.analysis->todos = std::move(todos);
        sessions->add(s);
        return s;
    }

    TimelineSection& zeitplan()
    {
        // The first call opens the screen, later calls reuse it. After screen.reset() the next
        // call opens a new one, and references to the old section are dead.
        ProjectDetail& s = screen ? *screen : oeffnen(projekt);
        s.setTab(ProjectTab::zeitplan);
        auto* section = qobject_cast<TimelineSection*>(s.tabInhalt());
        EXPECT_NE(section, nullptr);
        return *section;
    }

    // A task of the project due on 20 March, made on the 1st.
    ProjektAufgabe statikPruefen()
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = u"Statik prüfen"_s;
        a.faellig = tlTag(2026, 3, 20);
        a.createdAt = tlTag(2026, 3, 1);
        // The task goes in through aendern(), so an open chart hears of it. The returned copy
        // serves for its id, which the inspector is compared with.
        EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgaben.push_back(a); }));
        return a;
    }

    // The chart of the shown tab, once it has its width.
    GanttFlaeche* gezeigteFlaeche()
    {
        // Has to come before screen->show(), because it is zeitplan() that opens the screen. Row
        // positions and the opening scroll position depend on the viewport's width, hence the wait
        // until there is one.
        TimelineSection& z = zeitplan();
        screen->show();
        GanttFlaeche* f = z.chart()->flaeche();
        EXPECT_TRUE(test::warteBis([&] { return f->isVisible() && f->viewport()->width() > 0; }));
        return f;
    }

    // The reference points into the store's own data: read it at once, not across a change to that
    // meeting. The meeting has to exist and have an analysis; an index past the end throws.
    const Todo& gespeichert(const QString& sessionId, std::size_t i) const
    {
        return sessions->session(sessionId)->analysis->todos.at(i);
    }

    // The meeting as sessions.json holds it after a fresh read.
    Session vonPlatte(const QString& sessionId)
    {
        // Pending writes must reach the disk before a second store reads it. That store dies with
        // this method, so the meeting is handed back as a copy.
        sessions->flush();
        SessionStore neu;
        const Session* s = neu.session(sessionId);
        EXPECT_NE(s, nullptr);
        return s ? *s : Session{};
    }

    // Waits on the section's own state, so it belongs after the click: before it no run is on and
    // the wait would succeed at once. A false result means time ran out, and callers stop there
    // with ASSERT_TRUE.
    [[nodiscard]] bool laufEnde(TimelineSection& z)
    {
        return test::warteBis([&] { return !z.inferringDeadlines(); });
    }

    // Wraps the entries in the object the run expects, so a test writes only what stands between
    // the brackets; several entries are parted by commas. The delay holds the reply back, which
    // leaves a test time to change items or close the screen while the run waits.
    static test::LLMTestServer::Antwort fristen(const QString& eintraege, int verzoegerungMs = 0)
    {
        auto a = test::LLMTestServer::openAI(u"{\"fristen\": ["_s + eintraege + u"]}"_s);
        a.ersteVerzoegerungMs = verzoegerungMs;
        return a;
    }

    // New for each test, so anfragen() counts this test's requests alone.
    std::unique_ptr<test::LLMTestServer> server;
    // The project as it was created. Changes made through projects->aendern() do not reach this
    // copy; the tests use its id to find the current one.
    Project projekt;
};

// The section is fetched once and kept, so every check also shows that the button follows changes
// by itself. Changes in the stores are checked at once, changes of the settings are waited for.
TEST_F(ZeitplanTest, ButtonCountsUndatedItemsAndHidesWithoutThemAiOrProvider)
{
    TimelineSection& z = zeitplan();
    EXPECT_TRUE(z.kiKnopf()->isHidden()) << "no meetings";

    // besprechung() always adds an analysis, so it is taken away again here; the count has to cope
    // with a meeting that has none.
    Session ohneAnalyse = besprechung(u"a"_s, QDate(2026, 3, 2), {});
    EXPECT_TRUE(sessions->aendern(ohneAnalyse.id, [](Session& s) { s.analysis.reset(); }));
    besprechung(u"b"_s, QDate(2026, 3, 3), {tlTodo(u"datiert"_s, tlTag(2026, 3, 9))});
    besprechung(u"fremd"_s, QDate(2026, 3, 3), {tlTodo(u"anderes Projekt"_s)});
    // Moved away after it was added, since besprechung() puts every meeting into this project. Its
    // undated item would otherwise show the button.
    EXPECT_TRUE(sessions->aendern(u"fremd"_s, [](Session& s) { s.projectId = u"x"_s; }));
    EXPECT_TRUE(z.kiKnopf()->isHidden()) << "no undated item of this project";

    // Done items, items with a spoken due text and taken-over ones count too.
    Todo erledigt = tlTodo(u"erledigt"_s);
    erledigt.done = true;
    Todo mitText = tlTodo(u"mit Fristtext"_s);
    mitText.frist = u"bis Freitag"_s;
    const Todo uebernommen = tlTodo(u"übernommen"_s);
    besprechung(u"c"_s, QDate(2026, 3, 4), {erledigt, mitText, uebernommen, tlTodo(u"datiert"_s, tlTag(2026, 3, 9))});
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = u"übernommen"_s;
        // Ties the project task to the meeting item it came from. The item keeps counting, because
        // it still has no date of its own.
        a.herkunftTodoId = uebernommen.id;
        p.aufgaben.push_back(a);
    }));
    EXPECT_FALSE(z.kiKnopf()->isHidden());
    // Three are the done item, the one with a due text and the taken-over one, all from meeting
    // "c". The dated items of "b" and "c" and the item of the other project are left out.
    EXPECT_EQ(z.kiKnopf()->text(), u"Fristen per KI ableiten (3)"_s);

    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_TRUE(test::warteBis([&] { return z.kiKnopf()->isHidden(); })) << "AI switched off";
    // Switched on again and waited for, so that the button's vanishing below can only come from
    // the missing provider.
    KI::aktivDefault.write(UserDefaults::shared(), true);
    EXPECT_TRUE(test::warteBis([&] { return !z.kiKnopf()->isHidden(); }));
    ASSERT_TRUE(LLMEinstellungen::shared().speichern({ProviderPreset::openai, QString(), QString(), QString()}));
    EXPECT_TRUE(test::warteBis([&] { return z.kiKnopf()->isHidden(); })) << "no provider";
}

TEST_F(ZeitplanTest, MeetingsAreAskedOldestFirstAndTheirDatesShowInTheChart)
{
    // Added as 5, 1 and 3 March, so neither the order of adding nor its reverse is the order of
    // the dates. Only sorting by date gives alt, mitte, neu.
    besprechung(u"neu"_s, QDate(2026, 3, 5), {tlTodo(u"N0"_s)});
    besprechung(u"alt"_s, QDate(2026, 3, 1), {tlTodo(u"A0"_s, tlTag(2026, 3, 2)), tlTodo(u"A1"_s)});
    besprechung(u"mitte"_s, QDate(2026, 3, 3), {tlTodo(u"M0"_s)});
    // Replies are handed out in the order of the requests, so the first belongs to "alt", the
    // second to "mitte" and the third to "neu". A wrong order of asking would put the dates on the
    // wrong meetings.
    server->antworten({fristen(u"{\"index\": 1, \"datum\": \"2026-03-10\"}"_s),
                       fristen(u"{\"index\": 0, \"datum\": \"2026-03-11\"}"_s),
                       fristen(u"{\"index\": 0, \"datum\": \"2026-03-12\"}"_s)});
    TimelineSection& z = zeitplan();
    // Only A0 has a date so far; undated items get no row.
    EXPECT_EQ(z.chart()->flaeche()->zeitleiste().items().size(), 1u);

    z.kiKnopf()->click();
    // The click only starts the run. No events are processed before these checks, so they see the
    // button as it is while the answers are still to come.
    EXPECT_TRUE(z.inferringDeadlines());
    EXPECT_EQ(z.kiKnopf()->text(), u"Leite Fristen ab …"_s);
    EXPECT_FALSE(z.kiKnopf()->isEnabled());
    ASSERT_TRUE(laufEnde(z));

    const auto anfragen = server->anfragen();
    ASSERT_EQ(anfragen.size(), 3);
    const char* tage[] = {"2026-03-01", "2026-03-03", "2026-03-05"};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(anfragen[i].body.contains(QByteArray("Meeting-Datum: ") + tage[i])) << i;
    // A1 is the only item sent for this meeting, yet it keeps number 1 and is not renumbered to 0.
    // The reply's index refers to that same number.
    EXPECT_TRUE(anfragen[0].body.contains("1. A1")) << "the item's position among all items is sent";
    EXPECT_FALSE(anfragen[0].body.contains("A0")) << "dated items are not sent";

    EXPECT_EQ(gespeichert(u"alt"_s, 1).fristDatum, tlTag(2026, 3, 10));
    EXPECT_EQ(gespeichert(u"alt"_s, 0).fristDatum, tlTag(2026, 3, 2)) << "never touched";
    // Read back from disk, which shows that the run's dates are saved and not merely held in
    // memory.
    const Session platte = vonPlatte(u"neu"_s);
    EXPECT_EQ(platte.analysis->todos[0].fristDatum, tlTag(2026, 3, 12));
    EXPECT_TRUE(platte.syncDirty);
    EXPECT_TRUE(screen->findChild<QLabel*>(u"fehlerZeile"_s)->isHidden());
    EXPECT_TRUE(z.kiKnopf()->isHidden()) << "nothing left to infer";
    // One row each for A0, A1, M0 and N0, without the tab being opened anew.
    EXPECT_EQ(z.chart()->flaeche()->zeitleiste().items().size(), 4u);
}

TEST_F(ZeitplanTest, AFailureKeepsTheEarlierMeetingsDatesAndAsksNoFurther)
{
    besprechung(u"eins"_s, QDate(2026, 3, 1), {tlTodo(u"E0"_s)});
    besprechung(u"zwei"_s, QDate(2026, 3, 2), {tlTodo(u"Z0"_s)});
    besprechung(u"drei"_s, QDate(2026, 3, 3), {tlTodo(u"D0"_s)});
    // Two replies for three meetings: "eins" gets its date, "zwei" fails, and the run must end
    // there.
    server->antworten({fristen(u"{\"index\": 0, \"datum\": \"2026-03-10\"}"_s), test::LLMTestServer::fehler(500)});
    TimelineSection& z = zeitplan();
    // Puts an old message on the screen by hand; zeitplan() above has already opened that screen.
    screen->setErrorText(u"alt"_s);
    z.kiKnopf()->click();
    EXPECT_TRUE(screen->findChild<QLabel*>(u"fehlerZeile"_s)->isHidden()) << "a run clears the old message";
    ASSERT_TRUE(laufEnde(z));

    // One request for "eins" and one for "zwei". A repeat after the error or a question about
    // "drei" would make it three.
    EXPECT_EQ(server->anfragen().size(), 2);
    EXPECT_EQ(vonPlatte(u"eins"_s).analysis->todos[0].fristDatum, tlTag(2026, 3, 10));
    EXPECT_FALSE(gespeichert(u"zwei"_s, 0).fristDatum);
    EXPECT_FALSE(gespeichert(u"drei"_s, 0).fristDatum);
    EXPECT_FALSE(screen->findChild<QLabel*>(u"fehlerZeile"_s)->isHidden());
    EXPECT_TRUE(screen->findChild<QLabel*>(u"fehlerZeile"_s)->text().startsWith(u"Fristen-Ableitung fehlgeschlagen: "_s))
        << screen->findChild<QLabel*>(u"fehlerZeile"_s)->text().toStdString();
    // Longer than the bare prefix, so some reason follows it.
    EXPECT_GT(screen->findChild<QLabel*>(u"fehlerZeile"_s)->text().size(), QString(u"Fristen-Ableitung fehlgeschlagen: "_s).size());
    EXPECT_TRUE(z.kiKnopf()->isEnabled());
    // Z0 and D0 are left. A new click would ask just for these, as E0 has its date.
    EXPECT_EQ(z.kiKnopf()->text(), u"Fristen per KI ableiten (2)"_s);
}

TEST_F(ZeitplanTest, AnswersThatSetNothingEndWithTheNoDeadlinesMessage)
{
    const QString keine = u"Keine Fristen ableitbar — den ToDos fehlen konkrete Zeitangaben."_s;
    // One reply and what it leaves behind; the first item is the only undated one.
    struct Fall {
        const char* was;
        QString eintraege;
        std::optional<Date> erwartet; // the first item afterwards
        bool meldung;
    };
    // With two entries for index 0 the later one wins, so the 10th gives way to the 12th. Valid
    // indices are 0 and 1 here, so 5 and -1 are dropped. An entry without an index, with a null
    // date or with words for a date is skipped as well, and a reply of nothing else ends in the
    // message.
    const Fall faelle[] = {
        {"one index twice", u"{\"index\": 0, \"datum\": \"2026-03-10\"}, {\"index\": 0, \"datum\": \"2026-03-12\"}"_s,
         tlTag(2026, 3, 12), false},
        {"indices outside the items", u"{\"index\": 5, \"datum\": \"2026-03-10\"}, {\"index\": -1, \"datum\": \"2026-03-10\"}"_s,
         std::nullopt, true},
        {"no index, null and unreadable dates",
         u"{\"datum\": \"2026-03-10\"}, {\"index\": 0, \"datum\": null}, {\"index\": 0, \"datum\": \"nächste Woche\"}"_s,
         std::nullopt, true},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        const QString id = u"m"_s + QString::number(n++);
        // T1 has its date before the run and shows that no reply, good or bad, touches a dated
        // item.
        besprechung(id, QDate(2026, 3, 2), {tlTodo(u"T0"_s), tlTodo(u"T1"_s, tlTag(2026, 3, 20))});
        server->antworten({fristen(f.eintraege)});
        TimelineSection& z = zeitplan();
        z.kiKnopf()->click();
        ASSERT_TRUE(laufEnde(z)) << f.was;
        EXPECT_EQ(gespeichert(id, 0).fristDatum, f.erwartet) << f.was;
        EXPECT_EQ(gespeichert(id, 1).fristDatum, tlTag(2026, 3, 20)) << f.was;
        // The message has to be visible exactly when the case says so; a date that was set must
        // leave the line hidden.
        EXPECT_EQ(!screen->findChild<QLabel*>(u"fehlerZeile"_s)->isHidden(), f.meldung) << f.was;
        if (f.meldung)
            EXPECT_EQ(screen->findChild<QLabel*>(u"fehlerZeile"_s)->text(), keine) << f.was;
        // Out of the way of the next case.
        EXPECT_TRUE(sessions->aendern(id, [](Session& s) { s.projectId.reset(); }));
    }
}

TEST_F(ZeitplanTest, AnswerGoesToTheItemAsItWasAskedNotToItsOldPosition)
{
    // The same three items, ids included, go into each case's meeting, so the cases differ only in
    // what happens while the run waits.
    const Todo a = tlTodo(u"A"_s);
    const Todo b = tlTodo(u"B"_s);
    const Todo c = tlTodo(u"C"_s);
    // A change made between question and answer, and the dates expected after it.
    struct Fall {
        const char* was;
        std::function<void(std::vector<Todo>&)> inzwischen;
        std::map<QString, std::optional<Date>> erwartet; // by text: ids are not stored
        bool meldung;
    };
    const Date tag = tlTag(2026, 3, 10);
    const Date schon = tlTag(2026, 4, 1);
    // The reply always names index 0, which was A when the question went out. After the swap A
    // stands at 1 and still gets the date. With A removed, B has moved up to 0 and must not
    // inherit it. A date set by hand meanwhile, 1 April, beats the answer; in the last two cases
    // nothing is set, so the message appears.
    const Fall faelle[] = {
        {"items reordered", [](std::vector<Todo>& t) { std::swap(t[0], t[1]); },
         {{u"A"_s, tag}, {u"B"_s, std::nullopt}}, false},
        {"item removed", [](std::vector<Todo>& t) { t.erase(t.begin()); },
         {{u"B"_s, std::nullopt}, {u"C"_s, std::nullopt}}, true},
        {"item dated meanwhile", [&](std::vector<Todo>& t) { t[0].fristDatum = schon; },
         {{u"A"_s, schon}, {u"B"_s, std::nullopt}}, true},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        const QString id = u"r"_s + QString::number(n++);
        besprechung(id, QDate(2026, 3, 2), {a, b, c});
        // The 400 ms are the window in which the items are changed below; without the delay the
        // answer could be there first.
        server->antworten({fristen(u"{\"index\": 0, \"datum\": \"2026-03-10\"}"_s, 400)});
        TimelineSection& z = zeitplan();
        z.kiKnopf()->click();
        // n has already been raised for this case and the server counts across all cases, so this
        // waits for request 1, 2 and 3 in turn. Only then is the question out with the old
        // positions in it.
        ASSERT_TRUE(test::warteBis([&] { return server->anfragen().size() == n; })) << f.was;
        EXPECT_TRUE(sessions->aendern(id, [&](Session& s) {
            f.inzwischen(s.analysis->todos);
            return true;
        }));
        ASSERT_TRUE(laufEnde(z)) << f.was;
        const Session platte = vonPlatte(id);
        for (const auto& [text, erwartet] : f.erwartet) {
            const auto t = std::find_if(platte.analysis->todos.begin(), platte.analysis->todos.end(),
                                        [&](const Todo& x) { return x.aufgabe == text; });
            ASSERT_NE(t, platte.analysis->todos.end()) << f.was;
            EXPECT_EQ(t->fristDatum, erwartet) << f.was << " " << t->aufgabe.toStdString();
        }
        EXPECT_EQ(!screen->findChild<QLabel*>(u"fehlerZeile"_s)->isHidden(), f.meldung) << f.was;
        // B and C are still undated, so the meeting has to leave the project before the next case
        // starts its run.
        EXPECT_TRUE(sessions->aendern(id, [](Session& s) { s.projectId.reset(); }));
    }
}

TEST_F(ZeitplanTest, RunOutlivesTheScreenThatStartedIt)
{
    besprechung(u"m"_s, QDate(2026, 3, 2), {tlTodo(u"T0"_s)});
    // Long enough for the screen to be closed and opened again while the answer is pending.
    server->antworten({fristen(u"{\"index\": 0, \"datum\": \"2026-03-10\"}"_s, 300)});
    zeitplan().kiKnopf()->click();
    ASSERT_TRUE(test::warteBis([&] { return server->anfragen().size() == 1; }));
    // Destroys the screen together with the section and button that started the run. From here the
    // run can be watched only through FristenAbleitung.
    screen.reset();
    // The run is looked up by the session store, not by a screen, and its state is kept per
    // project. That is how it lives on and how a new screen finds it.
    FristenAbleitung& lauf = FristenAbleitung::bei(*sessions);
    EXPECT_TRUE(lauf.laeuft(projekt.id));
    // A screen opened meanwhile shows the run and cannot start a second one.
    TimelineSection& z = zeitplan();
    EXPECT_FALSE(z.kiKnopf()->isEnabled());
    EXPECT_EQ(z.kiKnopf()->text(), u"Leite Fristen ab …"_s);
    screen.reset();
    // No screen is open at this point, so the date below was written by the run alone.
    ASSERT_TRUE(test::warteBis([&] { return !lauf.laeuft(projekt.id); }));
    EXPECT_EQ(gespeichert(u"m"_s, 0).fristDatum, tlTag(2026, 3, 10));
    // Opening the second screen has not asked the server again.
    EXPECT_EQ(server->anfragen().size(), 1);
}

TEST_F(ZeitplanTest, RowClicksOpenTheTaskOrTheMeetingAndTheChartStartsAtToday)
{
    const Todo t = tlTodo(u"Angebot & Vertrag <b>"_s, tlTag(2026, 3, 4));
    besprechung(u"m"_s, QDate(2026, 3, 2), {t});
    // Has no items and so adds no row, but its day stretches the axis back to January. Without it
    // there might be nothing to scroll at the end of the test.
    besprechung(u"januar"_s, QDate(2026, 1, 2), {});
    const ProjektAufgabe a = statikPruefen();
    GanttFlaeche* f = gezeigteFlaeche();
    ASSERT_TRUE(f->isVisible() && f->viewport()->width() > 0);
    // Rows are ordered by due date: the meeting's item of 4 March is row 0, the task of 20 March
    // is row 1.
    ASSERT_EQ(f->zeitleiste().items().size(), 2u);
    EXPECT_EQ(f->zeitleiste().items()[0].sessionId, u"m"_s);

    // Pointing hand over a row, the plain arrow over the header.
    const auto bewegen = [&](QPoint punkt) {
        // The event goes straight to the viewport, with no button down, so the result does not
        // depend on where the real pointer is.
        QMouseEvent e(QEvent::MouseMove, punkt, f->viewport()->mapToGlobal(punkt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->viewport(), &e);
        return f->viewport()->cursor().shape();
    };
    EXPECT_EQ(bewegen(f->zeilenMitte(1)), Qt::PointingHandCursor);
    EXPECT_EQ(bewegen(QPoint(20, 5)), Qt::ArrowCursor);

    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f->zeilenMitte(1));
    EXPECT_EQ(screen->inspectorAufgabeId(), a.id);
    // This click on the header comes between the two row clicks. Had it opened anything, the list
    // of opened meetings or the inspector's task would differ below.
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f->zeilenMitte(0));
    ASSERT_TRUE(test::warteBis([&] { return !geoeffneteMeetings.isEmpty(); }));
    EXPECT_EQ(geoeffneteMeetings, QStringList{u"m"_s});
    EXPECT_EQ(screen->inspectorAufgabeId(), a.id) << "the header opened nothing";

    // The January meeting opens the axis far to the left; "Heute" stands a
    // quarter of the visible width in from the left edge all the same.
    EXPECT_GT(f->horizontalScrollBar()->value(), 0);
    // In a viewport 800 wide "Heute" would stand at 200, give or take one pixel.
    EXPECT_NEAR(f->heuteImFenster(), 0.25 * f->viewport()->width(), 1.0);
}

TEST_F(ZeitplanTest, TheKeyboardMovesAmongTheRowsAndOpensTheOneItHolds)
{
    besprechung(u"m"_s, QDate(2026, 3, 2), {tlTodo(u"Angebot"_s, tlTag(2026, 3, 4))});
    const ProjektAufgabe a = statikPruefen();
    GanttFlaeche* f = gezeigteFlaeche();
    ASSERT_TRUE(f->isVisible() && f->viewport()->width() > 0);
    ASSERT_EQ(f->zeitleiste().items().size(), 2u);

    EXPECT_NE(f->focusPolicy() & Qt::TabFocus, 0);
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // first.
    QApplication::setActiveWindow(f->window()); // reached with Tab as a user does: the chart has the keyboard
    f->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->aktuelleZeile(), 0u) << "Tab lands on the first row in view";
    QTest::keyClick(f, Qt::Key_Space);
    ASSERT_TRUE(test::warteBis([&] { return !geoeffneteMeetings.isEmpty(); }));
    EXPECT_EQ(geoeffneteMeetings, QStringList{u"m"_s});
    // There are two rows: the first Down goes from 0 to 1, the second has nowhere to go and must
    // neither wrap round nor lose the row.
    QTest::keyClick(f, Qt::Key_Down);
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(f->aktuelleZeile(), 1u) << "the last row stays current";

    // A row put in above moves the task down; the keyboard keeps the task, not the place.
    ProjektAufgabe frueher = a;
    // A copy of the task needs an id of its own; the chart and the inspector tell tasks apart by
    // it.
    frueher.id = QUuid::createUuid();
    frueher.titel = u"Aufmaß"_s;
    // Due on 3 March, before the item of the 4th, so it becomes row 0 and pushes the task from row
    // 1 to row 2.
    frueher.faellig = tlTag(2026, 3, 3);
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgaben.push_back(frueher); }));
    ASSERT_EQ(f->zeitleiste().items().size(), 3u);
    ASSERT_EQ(f->zeitleiste().items()[0].aufgabeId, frueher.id);
    ASSERT_EQ(f->zeitleiste().items()[2].aufgabeId, a.id);
    // Taking the focus again must not jump back to the first row in view, since a row is already
    // held.
    f->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(screen->inspectorAufgabeId(), a.id);
    // From row 2 by way of 1 to 0, the new task. Return, Enter and Space each open the row that is
    // held.
    QTest::keyClick(f, Qt::Key_Up);
    QTest::keyClick(f, Qt::Key_Up);
    QTest::keyClick(f, Qt::Key_Enter);
    EXPECT_EQ(screen->inspectorAufgabeId(), frueher.id);
}

// The chart opens at today; a row the keyboard takes whose bar lies beside
// the window (an overdue task of last summer, a task due next spring) is
// brought into view sideways, the ring never on an empty row.
TEST_F(ZeitplanTest, TheKeyboardsRowHasItsBarInView)
{
    // The bar reaches from the day of creation to the due day, so both decide where it lies on the
    // axis.
    const auto aufgabe = [&](const QString& titel, QDate angelegt, QDate faellig) {
        EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = titel;
            a.createdAt = Kalendertag::beginn(angelegt);
            a.faellig = Kalendertag::beginn(faellig);
            p.aufgaben.push_back(a);
        }));
    };
    // In due order these are rows 0, 1 and 2: last summer, this week, next spring.
    aufgabe(u"Sommer"_s, QDate(2025, 6, 2), QDate(2025, 6, 10));
    aufgabe(u"Heute"_s, QDate(2026, 3, 5), QDate(2026, 3, 9));
    aufgabe(u"Frühjahr"_s, QDate(2027, 4, 1), QDate(2027, 4, 8));
    GanttFlaeche* f = gezeigteFlaeche();
    ASSERT_EQ(f->zeitleiste().items().size(), 3u);
    // Turns the bar's place on the axis into one in the window by taking off the scroll value. A
    // bar at 500 that is 80 wide, scrolled by 450, covers 50 to 130. Any overlap with the window
    // counts, even if an end is cut off.
    const auto balkenImBlick = [&](std::size_t zeile) {
        const ZeitleistenZeile& r = f->zeitleiste().items()[zeile];
        const double links = f->zeitleiste().zeilenEinzug(r) - f->horizontalScrollBar()->value();
        return links + f->zeitleiste().balkenBreite(r) > 0 && links < f->viewport()->width();
    };
    // Without this the check after the focus would prove nothing, as the bar might have been
    // visible all along.
    ASSERT_FALSE(balkenImBlick(0)) << "the chart opens at today, last summer beside it";
    ASSERT_TRUE(balkenImBlick(1));

    QApplication::setActiveWindow(f->window());
    f->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f->aktuelleZeile(), 0u) << "Tab lands on the first row in view";
    EXPECT_TRUE(balkenImBlick(0));
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_TRUE(balkenImBlick(1));
    QTest::keyClick(f, Qt::Key_Down);
    ASSERT_EQ(f->aktuelleZeile(), 2u);
    EXPECT_TRUE(balkenImBlick(2));
    // Row 2 is the last one and its bar is in view, so another Down may change neither row nor
    // scroll position.
    const int dort = f->horizontalScrollBar()->value();
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(f->horizontalScrollBar()->value(), dort) << "a bar in view leaves the chart where it is";
}

TEST_F(ZeitplanTest, DueDatesFromYearOneToNineThousandScrollWithoutAGiantWidget)
{
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
        // One task of a single day, today, and one spanning nearly the whole range of four-digit
        // years.
        const std::pair<QDate, QDate> reihen[] = {{QDate(2026, 3, 6), QDate(2026, 3, 6)}, {QDate(1, 1, 1), QDate(9999, 12, 20)}};
        for (const auto& [angelegt, faellig] : reihen) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = faellig.toString(Qt::ISODate);
            a.faellig = Kalendertag::beginn(faellig);
            a.createdAt = Kalendertag::beginn(angelegt);
            p.aufgaben.push_back(a);
        }
    }));
    TimelineSection& z = zeitplan();
    screen->show();
    GanttFlaeche* f = z.chart()->flaeche();
    ASSERT_TRUE(test::warteBis([&] { return f->isVisible() && f->viewport()->width() > 100; }));
    // The widget keeps an ordinary size and only the scroll bar knows the full length. A widget as
    // wide as the axis would pass Qt's limit of 16777215 pixels.
    EXPECT_LT(f->width(), 2000);
    EXPECT_LE(f->height(), GanttFlaeche::hoechstens);
    const double breite = f->zeitleiste().breite();
    // The span is about 3.65 million days, so this asks for more than 24 units a day: the axis is
    // not squeezed to fit.
    EXPECT_GT(breite, 9e7);
    EXPECT_EQ(f->horizontalScrollBar()->maximum(), int(std::ceil(breite)) - f->viewport()->width());
    // The bar from year 1 to year 9999 fills its row wherever the chart is
    // scrolled, while the row of today's task is empty so far from today.
    const QPoint lang = f->zeilenMitte(1);
    const QPoint heute = f->zeilenMitte(0);
    const int x = f->viewport()->width() / 2;
    // Near the start, in the middle and near the end. Today lies about a fifth of the way along,
    // well away from all three.
    for (const int wert : {1000, f->horizontalScrollBar()->maximum() / 2, f->horizontalScrollBar()->maximum() - 2000}) {
        f->horizontalScrollBar()->setValue(wert);
        const QImage bild = f->viewport()->grab().toImage();
        ASSERT_FALSE(bild.isNull());
        // The grabbed picture is measured in device pixels, the row positions in logical ones, so
        // both coordinates are scaled. The two samples share a column and differ only in the row.
        const qreal dpr = bild.devicePixelRatio();
        EXPECT_NE(bild.pixelColor(int(x * dpr), int(lang.y() * dpr)), bild.pixelColor(int(x * dpr), int(heute.y() * dpr)))
            << "scrolled to " << wert;
    }
}

// At midnight the chart moves "Heute" to the new day, as a chart built then
// shows it, and a chart the user scrolled stays where it was.
TEST_F(ZeitplanTest, TheChartFollowsTheNewDayAsAFreshChartShowsIt)
{
    Tageswechsel::programm().pruefen();
    // The item due in September makes the chart long enough to the right for "Heute" to stand a
    // quarter in; it is removed further down.
    besprechung(u"m"_s, QDate(2026, 1, 2), {tlTodo(u"Angebot"_s, tlTag(2026, 9, 20)), tlTodo(u"Statik"_s, tlTag(2026, 3, 2))});
    TimelineSection& z = zeitplan();
    screen->show();
    GanttFlaeche* f = z.chart()->flaeche();
    ASSERT_TRUE(test::warteBis([&] { return f->isVisible() && f->viewport()->width() > 100; }));
    const double gestern = f->heuteImFenster();

    // Half a minute past midnight: only the day has changed, not the data.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(0, 0, 30)));
    Tageswechsel::programm().pruefen();
    EXPECT_EQ(f->zeitleiste().heute(), QDate(2026, 3, 7));
    EXPECT_NEAR(f->heuteImFenster(), gestern, 1.0) << "still a quarter in from the left";
    // Built after the change of day from the same meeting, it is the measure for the open chart:
    // same today, same width.
    ProjectTimelineView frisch;
    std::vector<const Session*> meetings{sessions->session(u"m"_s)};
    frisch.setInhalt(meetings, {}, {});
    EXPECT_EQ(f->zeitleiste().heute(), frisch.flaeche()->zeitleiste().heute());
    EXPECT_EQ(f->zeitleiste().breite(), frisch.flaeche()->zeitleiste().breite());

    // The last bar gone, the chart ends ten days after today and stops
    // short of "Heute" a quarter in: the bar goes as far as it can, and
    // the shorter chart is no scroll of the user's.
    ASSERT_TRUE(sessions->aendern(u"m"_s, [](Session& s) { s.analysis->todos.erase(s.analysis->todos.begin()); }));
    // Today is the 7th, so the range ends on the 17th; a day later it must end on the 18th.
    ASSERT_EQ(f->zeitleiste().rangeTo(), QDate(2026, 3, 17));
    Clock::setFixed(QDateTime(QDate(2026, 3, 8), QTime(0, 0, 30)));
    Tageswechsel::programm().pruefen();
    ASSERT_EQ(f->zeitleiste().rangeTo(), QDate(2026, 3, 18));
    EXPECT_GT(f->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(f->horizontalScrollBar()->value(), f->horizontalScrollBar()->maximum());

    // Stands for a scroll by the user. From now on a new day moves the "Heute" line but no longer
    // the chart.
    f->horizontalScrollBar()->setValue(0);
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(0, 0, 30)));
    Tageswechsel::programm().pruefen();
    EXPECT_EQ(f->zeitleiste().heute(), QDate(2026, 3, 9));
    EXPECT_EQ(f->horizontalScrollBar()->value(), 0) << "scrolled by the user";
}

} // namespace
} // namespace kx
