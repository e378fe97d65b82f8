/*
 * Drives the search sheet through its own widgets and checks which hits it lists, in which order,
 * and when and with what it asks the LLM. The fixture fills two projects and one meeting into
 * fresh stores, and the expected hits, orders and counts depend on how often the searched words
 * occur in those texts. A test opens a sheet, types into it, waits for the signal that delivers
 * hits or for the running question to end, and then reads the widgets, which free functions look
 * up by name. Questions go to a local test server, whose answers and address must be set before
 * the question is asked.
 */
#include "ai/LLMNetz.h"
#include "ai/LLMSettingsStore.h"
#include "app/SearchHitRow.h"
#include "app/SearchView.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/SprachEinstellung.h"
#include "base/UserDefaults.h"
#include "base/JsonValue.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/LLMTestServer.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/ZeilenListe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::LLMTestServer;

QLineEdit* suchFeld(const SearchView& s)
{
    return test::kind<QLineEdit>(s, "suchFeld");
}
QComboBox* suchraumWahl(const SearchView& s)
{
    return test::kind<QComboBox>(s, "suchraum");
}
QPushButton* fragenKnopf(const SearchView& s)
{
    return test::kind<QPushButton>(s, "fragen");
}
QLabel* fehlerZeile(const SearchView& s)
{
    return test::kind<QLabel>(s, "fehler");
}
QLabel* keineTrefferZeile(const SearchView& s)
{
    return test::kind<QLabel>(s, "keineTreffer");
}
QLabel* anzahlZeile(const SearchView& s)
{
    return test::kind<QLabel>(s, "anzahl");
}
// The whole row, since the tests ask whether it is shown; its wording is read from the label that
// the next function fetches.
QWidget* fortschrittZeile(const SearchView& s)
{
    return test::kind<QWidget>(s, "fortschritt");
}
QLabel* fortschrittText(const SearchView& s)
{
    return test::kind<QLabel>(s, "fortschrittText");
}
SectionCard* antwortKarte(const SearchView& s)
{
    return test::kind<SectionCard>(s, "antwortKarte");
}
QLabel* antwortText(const SearchView& s)
{
    return test::kind<QLabel>(s, "antwortText");
}
// The hit rows in list order.
std::vector<SearchHitRow*> trefferZeilen(const SearchView& s)
{
    std::vector<SearchHitRow*> zeilen;
    // The cast is unchecked: it holds only while the list contains nothing but SearchHitRow
    // widgets, so another kind of row would have to be filtered out here first.
    for (QWidget* w : test::kind<ZeilenListe>(s, "treffer")->zeilen())
        zeilen.push_back(static_cast<SearchHitRow*>(w));
    return zeilen;
}


// "Migration" stands in the meeting's title and transcript, twice in the notes of Südhafen and
// once in the systemwissen of Nordwerk. Changing one of these texts shifts the orders and counts
// the tests expect.
class SearchViewTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Values set in the shell that runs the tests must not leak into the settings the tests
        // save themselves.
        for (const char* name : {"KONTX_OPENAI_BASE_URL", "KONTX_OPENAI_MODEL", "KONTX_OPENAI_API_KEY"})
            qunsetenv(name);
        // The limit is set through a static call and so outlasts the fixture; TearDown sets ten
        // minutes again. Five seconds is half of what frageAbwarten() allows.
        LLMNetz::setZeitlimit(std::chrono::milliseconds(5000));
        // From here the time moves only when a test moves it, which is why the second project
        // needs the step forward below to get an id of its own.
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(18, 0)));
        sessions.emplace();
        projects.emplace();
        Project nord = projects->create(u"Nordwerk"_s);
        // nord is a local value, so the changed field has to be handed back with update() before a
        // search can find it.
        nord.systemwissen = u"Die Migration auf SAP läuft."_s;
        projects->update(nord);
        nordId = nord.id;
        Clock::advance(1000); // project ids come from the clock
        Project sued = projects->create(u"Südhafen"_s);
        sued.notes = u"Keine Migration geplant, nur Migration der Mails."_s;
        projects->update(sued);
        suedId = sued.id;
        Session s;
        s.id = u"20260305-143000"_s;
        s.title = u"Kick-off Migration"_s;
        s.createdAt = Date::now();
        s.projectId = nordId;
        s.status = SessionStatus::transcribed;
        s.segments.push_back({.text = u"Wir starten die Migration im April."_s});
        sessions->add(s);
    }
    void TearDown() override
    {
        // The sheet was built on references to both stores, so it goes before them, and the stores
        // go before the base class clears up its environment.
        sheet.reset();
        LLMNetz::setZeitlimit(std::chrono::milliseconds(600'000));
        sessions.reset();
        projects.reset();
        IsolatedTest::TearDown();
    }

    // Replaces an earlier sheet, so a reference returned by a previous call dangles after this
    // one. geoeffnet is not cleared here and keeps what the last sheet handed back.
    SearchView& oeffnen(SearchScope scope = SearchScope::global())
    {
        sheet = std::make_unique<SearchView>(*sessions, *projects,
                                             SearchView::Uebergaben{
                                                 .initialScope = scope,
                                                 .onOpenMeeting = [this](const QString& id) { geoeffnet = u"m:"_s + id; },
                                                 .onOpenProject = [this](const QString& id) { geoeffnet = u"p:"_s + id; },
                                             });
        sheet->show();
        return *sheet;
    }
    // Types and waits for the debounced search that follows.
    void tippenUndWarten(const QString& text)
    {
        // The spy listens before the first key, so no delivery can slip past it. A failed ASSERT
        // leaves only this function; the calling test goes on with its own checks.
        QSignalSpy geliefert(sheet.get(), &SearchView::trefferGeliefert);
        suchFeld(*sheet)->clear();
        QTest::keyClicks(suchFeld(*sheet), text);
        ASSERT_TRUE(geliefert.wait(5000));
    }
    // Reads the titles from the rows rather than from hits(), so it checks what the list shows and
    // in which order.
    QStringList trefferTitel() const
    {
        QStringList out;
        for (SearchHitRow* row : trefferZeilen(*sheet))
            out.append(row->hit().title);
        return out;
    }
    void llmEinrichten(LLMTestServer& server)
    {
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server.baseURL() + u"/v1"_s, u"m"_s, u"sk-test"_s}));
    }
    // The question must already be running when this is called: while asking() is false it returns
    // true at once. Waiting keeps the event loop going, and false means ten seconds were not
    // enough.
    bool frageAbwarten() const
    {
        return QTest::qWaitFor([&] { return !sheet->asking(); }, 10000);
    }

    // Both stores are optional so that SetUp can build them after the base class has prepared its
    // environment, and TearDown can destroy them before it is undone.
    std::optional<SessionStore> sessions;
    std::optional<ProjectStore> projects;
    QString nordId;
    QString suedId;
    std::unique_ptr<SearchView> sheet;
    // The id the sheet last handed back, with "m:" before a meeting and "p:" before a project, so
    // one string tells which of the two callbacks ran.
    QString geoeffnet;
};

TEST_F(SearchViewTest, HitsFollowTheQueryAfterTheWaitAndTheScope)
{
    SearchView& s = oeffnen();
    EXPECT_EQ(s.size(), QSize(680, 620));
    EXPECT_EQ(suchraumWahl(s)->currentText(), u"Überall"_s);
    EXPECT_EQ(s.focusWidget(), suchFeld(s));

    // Two letters: neither hits nor the no-hits line.
    QTest::keyClicks(suchFeld(s), u"ab"_s);
    // isVisibleTo() leaves aside whether the sheet itself is on screen and tells only whether the
    // line is hidden within it.
    EXPECT_FALSE(keineTrefferZeile(s)->isVisibleTo(&s));
    EXPECT_FALSE(fragenKnopf(s)->isEnabled());
    // Three letters without hits: the line stands at once, before the search.
    QTest::keyClick(suchFeld(s), Qt::Key_C);
    EXPECT_TRUE(keineTrefferZeile(s)->isVisibleTo(&s));
    EXPECT_TRUE(fragenKnopf(s)->isEnabled());

    // The search for "abc" may still be waiting here. The count of one below therefore also shows
    // that the new keys replaced it instead of adding a second delivery.
    QSignalSpy geliefert(&s, &SearchView::trefferGeliefert);
    suchFeld(s)->clear();
    QTest::keyClicks(suchFeld(s), u"migration"_s);
    EXPECT_TRUE(s.hits().empty()) << "nothing is searched before the wait is over";
    ASSERT_TRUE(geliefert.wait(5000));
    EXPECT_EQ(geliefert.count(), 1) << "one search for the whole burst of keys";
    EXPECT_EQ(trefferTitel(), (QStringList{u"Kick-off Migration"_s, u"Südhafen"_s, u"Nordwerk"_s}));
    EXPECT_EQ(anzahlZeile(s)->text(), u"3 Treffer"_s);
    EXPECT_FALSE(keineTrefferZeile(s)->isVisibleTo(&s));
    EXPECT_EQ(s.hits()[0].subtitle.isEmpty(), false);
    EXPECT_EQ(s.hits()[1].subtitle, u"Projekt"_s);

    // A narrower scope searches only that project and its meetings.
    QComboBox* raum = suchraumWahl(s);
    raum->setCurrentIndex(raum->findText(u"Nordwerk"_s));
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the test emits it itself.
    Q_EMIT raum->activated(raum->currentIndex());
    ASSERT_TRUE(geliefert.wait(5000));
    EXPECT_EQ(trefferTitel(), (QStringList{u"Kick-off Migration"_s, u"Nordwerk"_s}));
}

TEST_F(SearchViewTest, TheCountOfHitsReadsAsOneOrManyInEnglish)
{
    // The language is applied before the sheet is built, so its texts are made in English from the
    // start. "hafen" is found inside "Südhafen" alone and gives the singular; "migration" gives
    // three hits and the plural.
    SprachEinstellung::setzen(UserDefaults::shared(), AppSprache::en);
    SprachEinstellung::anwenden(*qApp, UserDefaults::shared());
    SearchView& s = oeffnen();
    for (const auto& [anfrage, anzahl] : {std::pair{u"hafen"_s, u"1 hit"_s}, std::pair{u"migration"_s, u"3 hits"_s}}) {
        tippenUndWarten(anfrage);
        EXPECT_EQ(anzahlZeile(s)->text(), anzahl) << anfrage.toStdString();
    }
    // The language belongs to the application and would carry over into later tests, so it is put
    // back once the English sheet is gone.
    sheet.reset();
    test::spracheZuruecksetzen();
}

TEST_F(SearchViewTest, AnotherLetterKeepsTheRowsOfHitsThatStayInTheirNewOrder)
{
    SearchView& s = oeffnen();
    tippenUndWarten(u"migration ma"_s);
    ASSERT_EQ(trefferTitel(), (QStringList{u"Kick-off Migration"_s, u"Südhafen"_s, u"Nordwerk"_s}));
    // A QPointer turns null when its row is deleted. A row built anew at the same address
    // therefore cannot pass for the kept one.
    std::map<QString, QPointer<SearchHitRow>> vorher;
    for (SearchHitRow* row : trefferZeilen(s))
        vorher[row->hit().title] = row;

    // "mai" counts the mails too: the harbour moves up.
    QSignalSpy geliefert(&s, &SearchView::trefferGeliefert);
    QTest::keyClick(suchFeld(s), Qt::Key_I);
    ASSERT_TRUE(geliefert.wait(5000));
    ASSERT_EQ(trefferTitel(), (QStringList{u"Südhafen"_s, u"Kick-off Migration"_s, u"Nordwerk"_s}));
    for (SearchHitRow* row : trefferZeilen(s)) {
        EXPECT_EQ(vorher[row->hit().title].data(), row) << row->hit().title.toStdString();
        EXPECT_TRUE(row->isVisibleTo(&s));
    }
    EXPECT_EQ(trefferZeilen(s).front()->hit().score, s.hits().front().score) << "a kept row shows the new hit";
    EXPECT_EQ(s.focusWidget(), suchFeld(s));

    // The row that moved up must also open its own project, not the hit that stood first before.
    trefferZeilen(s).front()->click();
    EXPECT_EQ(geoeffnet, u"p:"_s + suedId);
}

TEST_F(SearchViewTest, OpensInTheGivenProjectAndHandsAChosenHitBack)
{
    SearchView& s = oeffnen(SearchScope::project(suedId));
    EXPECT_EQ(suchraumWahl(s)->currentText(), u"Südhafen"_s);
    tippenUndWarten(u"Migration"_s);
    // The word occurs in both projects and the meeting; only the scope keeps the other two out.
    EXPECT_EQ(trefferTitel(), QStringList{u"Südhafen"_s});
    trefferZeilen(s).front()->click();
    // s can still be read after closing because the fixture owns the sheet until the next
    // oeffnen().
    EXPECT_FALSE(s.isVisible()) << "the sheet closes first";
    EXPECT_EQ(geoeffnet, u"p:"_s + suedId);

    SearchView& neu = oeffnen();
    EXPECT_TRUE(suchFeld(neu)->text().isEmpty());
    tippenUndWarten(u"April"_s);
    trefferZeilen(neu).front()->click();
    EXPECT_EQ(geoeffnet, u"m:20260305-143000"_s);

    SearchView& dritte = oeffnen();
    // The meeting chosen above is still stored; without clearing it the check for "nothing handed
    // back" would fail.
    geoeffnet.clear();
    QTest::keyClick(&dritte, Qt::Key_Escape);
    EXPECT_FALSE(dritte.isVisible()) << "Escape closes like Schließen";
    EXPECT_TRUE(geoeffnet.isEmpty());
}

TEST_F(SearchViewTest, TheAIAnswersFromTheLocalHitsOnce)
{
    LLMTestServer server;
    LLMTestServer::Antwort antwort = LLMTestServer::openAI(u"Die Migration startet im April <b>sicher</b>."_s);
    // Holds the answer back for 300 ms, so that the progress row stays long enough to be seen.
    antwort.ersteVerzoegerungMs = 300;
    server.antworten({antwort});
    llmEinrichten(server);

    SearchView& s = oeffnen();
    // Return follows the keys without waiting for the debounced search, so the question has to
    // find its hits itself. The three hits in the progress text show that it did, despite the
    // spaces around the word.
    QTest::keyClicks(suchFeld(s), u"  Migration  "_s);
    QTest::keyClick(suchFeld(s), Qt::Key_Return);
    QTest::keyClick(suchFeld(s), Qt::Key_Return); // a second Return starts nothing
    EXPECT_EQ(fragenKnopf(s)->text(), u"Frage läuft …"_s);
    EXPECT_FALSE(fragenKnopf(s)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fortschrittZeile(s)->isVisibleTo(&s); }, 5000));
    EXPECT_EQ(fortschrittText(s)->text(), u"Durchsuche 3 Treffer und formuliere die Antwort …"_s);
    ASSERT_TRUE(frageAbwarten());

    // A single request proves that the second Return was ignored.
    ASSERT_EQ(server.anfragen().size(), 1);
    const QString body = QString::fromUtf8(server.anfragen()[0].body);
    EXPECT_TRUE(body.contains(u"## Meeting: Kick-off Migration (2026-"_s)) << body.toStdString();
    EXPECT_TRUE(body.contains(u"## Projekt: Südhafen"_s));
    EXPECT_TRUE(body.contains(u"Wir starten die Migration im April."_s));
    EXPECT_TRUE(antwortKarte(s)->isVisibleTo(&s));
    EXPECT_EQ(antwortKarte(s)->titel(), u"KI-Antwort"_s);
    EXPECT_EQ(antwortText(s)->text(), u"Die Migration startet im April <b>sicher</b>."_s);
    // text() returns the tags in either format; only PlainText makes the label show them as
    // characters instead of rendering the model's answer as markup.
    EXPECT_EQ(antwortText(s)->textFormat(), Qt::PlainText);
    EXPECT_FALSE(fehlerZeile(s)->isVisibleTo(&s));
    EXPECT_FALSE(fortschrittZeile(s)->isVisibleTo(&s));
    EXPECT_EQ(fragenKnopf(s)->text(), u"KI fragen"_s);
    EXPECT_EQ(trefferTitel().size(), 3);
}

// "&" only separates words: a question with it is searched by its words, and
// without local hits the LLM is not asked.
TEST_F(SearchViewTest, AQuestionWithAnAmpersandIsSearchedByItsWords)
{
    const QString keineTreffer = u"Keine lokalen Treffer zu diesem Thema — bitte anders formulieren oder Suchraum erweitern."_s;
    struct Fall {
        QString frage;
        QString notiz; // set on Nordwerk before asking
        bool gefragt;
    };
    // The first question shares no word with the stored texts. The second finds "kritisch" in the
    // note set for it, and the third finds "Migration" once "&" has split it from "Schulung".
    const Fall faelle[] = {
        {u"Welche Gates sind kritisch & warum?"_s, QString(), false},
        {u"Welche Gates sind kritisch & warum?"_s, u"Gate 3 ist kritisch: Statik fehlt."_s, true},
        {u"Läuft die Migration&Schulung?"_s, QString(), true},
    };
    LLMTestServer server;
    server.antworten({LLMTestServer::openAI(u"Antwort."_s), LLMTestServer::openAI(u"Antwort."_s)});
    llmEinrichten(server);
    // The server keeps its requests over all rounds, so this counts along: it rises before the
    // comparison where a question is expected and must stay equal where none is.
    qsizetype anfragen = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.frage.toStdString() + " / " + f.notiz.toStdString());
        // Each round writes the notes anew, so the note of the second case is gone again in the
        // third.
        Project nord = *projects->project(nordId);
        nord.notes = f.notiz;
        projects->update(nord);
        SearchView& s = oeffnen();
        suchFeld(s)->setText(f.frage);
        QTest::keyClick(suchFeld(s), Qt::Key_Return);
        ASSERT_TRUE(frageAbwarten());
        if (f.gefragt) {
            ASSERT_EQ(server.anfragen().size(), ++anfragen);
            const QString body = QString::fromUtf8(server.anfragen().back().body);
            // The search looks into the raw JSON. It works because the questions hold no quotes or
            // backslashes, which JSON would escape.
            EXPECT_TRUE(body.contains(f.frage)) << "the question goes out as typed: " << body.toStdString();
            EXPECT_EQ(s.answer(), u"Antwort."_s);
            EXPECT_FALSE(fehlerZeile(s)->isVisibleTo(&s));
        } else {
            EXPECT_EQ(server.anfragen().size(), anfragen);
            EXPECT_EQ(fehlerZeile(s)->text(), keineTreffer);
            EXPECT_TRUE(s.hits().empty());
        }
    }
}

TEST_F(SearchViewTest, QuestionsWithoutHitsOrWithAFailingServiceShowTheirMessage)
{
    LLMTestServer server;
    server.antworten({LLMTestServer::fehler(500)});
    llmEinrichten(server);
    SearchView& s = oeffnen();

    // Short words only: no hits, no question to the LLM.
    QTest::keyClicks(suchFeld(s), u"KI EU"_s);
    QTest::keyClick(suchFeld(s), Qt::Key_Return);
    ASSERT_TRUE(frageAbwarten());
    EXPECT_EQ(fehlerZeile(s)->text(),
              u"Keine lokalen Treffer zu diesem Thema — bitte anders formulieren oder Suchraum erweitern."_s);
    // As nothing was sent, the prepared error 500 is still there for the next question.
    EXPECT_TRUE(server.anfragen().isEmpty());

    suchFeld(s)->clear();
    QTest::keyClicks(suchFeld(s), u"Migration"_s);
    fragenKnopf(s)->click();
    ASSERT_TRUE(frageAbwarten());
    EXPECT_TRUE(fehlerZeile(s)->text().startsWith(u"KI-Antwort fehlgeschlagen: "_s)) << fehlerZeile(s)->text().toStdString();
    EXPECT_FALSE(s.answer());
    EXPECT_FALSE(antwortKarte(s)->isVisibleTo(&s));
    EXPECT_EQ(s.hits().size(), 3u) << "the hits stay";

    // Without a provider the client's configuration message is shown.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, QString(), u"m"_s, QString()}));
    fragenKnopf(s)->click();
    ASSERT_TRUE(frageAbwarten());
    EXPECT_TRUE(fehlerZeile(s)->text().startsWith(u"KI-Antwort fehlgeschlagen: "_s));
    // Still the one request that got the error: it was not repeated, and without a base URL
    // nothing was sent.
    EXPECT_EQ(server.anfragen().size(), 1);
}

} // namespace
