/*
 * Presses buttons on the notes screen against a test server with canned LLM replies, then checks
 * the message shown, the stored project, the requests sent and the Word file delivered. A test
 * sets the reply, clicks, and waits until the run object reports that it has stopped, because the
 * answer arrives through the event loop. Some replies are held back so that the project, the
 * drafts or the screen can change while a run is under way. The run works apart from the screen,
 * so its result is looked up in the stores as well as in the message.
 */
#include "NotizenFixture.h"

#include "model/Todo.h"
#include "support/Kind.h"
#include "support/Sprache.h"

#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Wraps ready-made JSON objects, already separated by commas, into the reply the evaluation
// expects. A null or empty string gives an empty array, which stands for a reply without any
// action.
QString handlungen(const QString& liste)
{
    return u"{\"handlungen\":["_s + liste + u"]}"_s;
}

// Reads a .docx back through python-docx, one output line per body paragraph, so the test checks
// what a Word reader would see. The machine needs /usr/bin/python3 with the docx module. Text in
// tables is not part of d.paragraphs and would be missing.
QString wordText(const QString& pfad)
{
    QProcess p;
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s, u"import sys, docx\nd = docx.Document(sys.argv[1])\nfor p in d.paragraphs: print(p.text)\n"_s, pfad});
    p.waitForFinished(60000);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. On failure the script's error output goes into the test log.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class NotizAuswertungTest : public NotizenFixture {
protected:
    void SetUp() override
    {
        NotizenFixture::SetUp();
        p = projekt(u"Neubau Nord"_s);
        // This task exists before any run, so an action with the same title in a reply counts as
        // already present.
        EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.aufgaben.push_back(ProjektAufgabe{.titel = u"Gerüst bestellen"_s}); }));
        n = freigeben(p.id, u"Anruf Brandt: Gerüst kommt zwei Wochen später.\nEva klärt die Statik."_s);
    }

    // Presses the button and waits until the run is over.
    void druecke(const char* name)
    {
        QTest::mouseClick(knopf(n.id, name), Qt::LeftButton);
        // A failed ASSERT leaves this helper only, so the calling test goes on with its next line.
        ASSERT_TRUE(warteBis([&] { return !lauf->laueft(); }));
    }

    // Holds the first byte back for 1.5 seconds, long enough for a test to act while the run is
    // still waiting.
    LLMTestServer::Antwort gestockt(const QString& text)
    {
        LLMTestServer::Antwort a = LLMTestServer::openAI(text);
        a.ersteVerzoegerungMs = 1500;
        return a;
    }

    // Both members are values from the setup and don't follow later changes. Tests fetch the
    // current state with gespeichert(p.id) and use n for its id, its first text and as a clean
    // copy to restore.
    Project p;
    Notiz n;
};

TEST_F(NotizAuswertungTest, AnswerBecomesOpenSuggestionsQuotingTheNote)
{
    oeffnen();
    // Four actions come in and two survive. The second repeats the first title apart from case and
    // outer spaces, and the third matches the task from SetUp. The first also shows the fallbacks:
    // the unknown kind "Milestone" becomes "task", "Freitag" is no ISO date and leaves the due
    // date empty, and an empty quote is replaced by the whole note text.
    server->antworten({LLMTestServer::openAI(handlungen(
        uR"({"titel":"  Statik klären ","art":"Milestone","owner":" Eva ","frist":"Freitag","beleg":""},)"
        uR"({"titel":"statik klären","art":"task","owner":"","frist":"","beleg":"x"},)"
        uR"({"titel":"Gerüst bestellen","art":"task","owner":"","frist":"","beleg":""},)"
        uR"({"titel":"Termin verschieben","art":"topic","owner":"","frist":"2026-03-20","beleg":"Gerüst kommt zwei Wochen später."})"_s))});
    druecke("auswerten");

    EXPECT_EQ(meldung(), u"2 Vorschläge im PL-Dialog — dort bestätigen."_s);
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(false));
    const Project& live = gespeichert(p.id);
    EXPECT_EQ(live.notizen.front().zustand, Notiz::Zustand::ausgewertet);
    ASSERT_EQ(live.vorschlaege.size(), 2u);
    const PLVorschlag& a = live.vorschlaege[0];
    EXPECT_EQ(a.neuerTitel, u"Statik klären"_s);
    EXPECT_EQ(a.neueArt, u"task"_s);
    // The title is trimmed, but the owner name is kept exactly as the reply gave it.
    EXPECT_EQ(a.ownerName, u" Eva "_s);
    EXPECT_FALSE(a.faellig);
    EXPECT_EQ(a.belegText, n.aktuelleFassung().text);
    EXPECT_EQ(a.belegNotizId, std::optional<QUuid>(n.id));
    EXPECT_EQ(a.belegFassung, std::optional<qint64>(1));
    EXPECT_EQ(a.quelle, u"notiz:"_s + n.id.toString(QUuid::WithoutBraces).toUpper());
    const PLVorschlag& b = live.vorschlaege[1];
    EXPECT_EQ(b.neueArt, u"topic"_s);
    EXPECT_EQ(b.faellig, Todo::isoDay.parse(u"2026-03-20"));
    EXPECT_EQ(b.belegText, u"Gerüst kommt zwei Wochen später."_s);
    // The request carried the project and the note.
    ASSERT_EQ(server->anfragen().size(), 1);
    // JSON may carry the umlaut as an escape or as plain UTF-8, and both spellings are valid.
    EXPECT_TRUE(server->anfragen()[0].body.contains("Eva kl\\u00e4rt") || server->anfragen()[0].body.contains("Eva klärt"));
    EXPECT_EQ(karte(n.id)->daten().wirkung, (Project::NotizWirkung{2, 0}));

    // The same answer again adds nothing: everything is a task or an open suggestion.
    druecke("auswerten");
    // The server repeats its last reply here. The count covers all four actions in that reply, the
    // duplicates included.
    EXPECT_EQ(meldung(), u"4 Handlungen erkannt, alle bereits als Aufgabe oder Vorschlag vorhanden."_s);
    EXPECT_EQ(gespeichert(p.id).vorschlaege.size(), 2u);

    // No action at all.
    server->antworten({LLMTestServer::openAI(handlungen(QString()))});
    druecke("auswerten");
    EXPECT_EQ(meldung(), u"Kein Satz enthielt eine Handlung — die Notiz bleibt als Nachweis."_s);
    // A run that finds nothing still counts as an evaluation, so the note keeps the evaluated
    // state.
    EXPECT_EQ(gespeichert(p.id).notizen.front().zustand, Notiz::Zustand::ausgewertet);
}

TEST_F(NotizAuswertungTest, NewSuggestionsReadAsOneOrManyInEnglish)
{
    // Named so that it lives to the end of the test. An unnamed temporary would be destroyed at
    // the semicolon, before the messages are compared.
    const Englisch englisch;
    oeffnen();
    // Both rounds share one project, so the second reply uses new titles. Repeating "Statik
    // klären" would be dropped as a duplicate and the message would count one suggestion instead
    // of two.
    for (const auto& [antwort, gemeldet] :
         {std::pair{uR"({"titel":"Statik klären","art":"task","owner":"","frist":"","beleg":""})"_s,
                    u"1 suggestion in the PM dialogue — confirm it there."_s},
          std::pair{uR"({"titel":"Kran bestellen","art":"task","owner":"","frist":"","beleg":""},)"
                    uR"({"titel":"Termin verschieben","art":"topic","owner":"","frist":"","beleg":""})"_s,
                    u"2 suggestions in the PM dialogue — confirm them there."_s}}) {
        server->antworten({LLMTestServer::openAI(handlungen(antwort))});
        druecke("auswerten");
        EXPECT_EQ(meldung(), gemeldet);
    }
}

TEST_F(NotizAuswertungTest, AFailedRunShowsItsPrefixAndChangesNothing)
{
    oeffnen();
    // Held by value, so the comparisons below are with the state before the run and not with
    // whatever the store holds afterwards.
    const Project vorher = gespeichert(p.id);
    server->antworten({LLMTestServer::fehler(500)});
    druecke("auswerten");
    EXPECT_TRUE(meldung().startsWith(u"Auswertung fehlgeschlagen: "_s)) << meldung().toStdString();
    // The prefix alone is not enough: a longer message means that a reason follows it.
    EXPECT_GT(meldung().size(), QString(u"Auswertung fehlgeschlagen: "_s).size());
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(true));
    EXPECT_EQ(gespeichert(p.id).notizen, vorher.notizen);
    EXPECT_EQ(gespeichert(p.id).vorschlaege, vorher.vorschlaege);
    EXPECT_TRUE(knopf(n.id, "auswerten")->isEnabled());

    server->antworten({LLMTestServer::fehler(500)});
    druecke("protokoll");
    EXPECT_TRUE(meldung().startsWith(u"Protokoll fehlgeschlagen: "_s)) << meldung().toStdString();
    EXPECT_FALSE(gespeichert(p.id).notizen.front().protokoll);
    EXPECT_TRUE(gezeigt.isEmpty());
}

TEST_F(NotizAuswertungTest, MinutesAreStoredWrittenAndDeliveredAgainWithoutTheLLM)
{
    oeffnen();
    server->antworten({LLMTestServer::openAI(
        uR"({"titel":"Telefonat Gerüst","festlegungen":["Gerüst ab KW 14"],"todos":[]})"_s)});
    druecke("protokoll");
    EXPECT_EQ(meldung(), u"Protokoll erzeugt."_s);
    const QString datei = NotizLauf::protokollDatei(n.id);
    EXPECT_EQ(QFileInfo(datei).fileName(), u"notiz-"_s + n.id.toString(QUuid::WithoutBraces).toUpper() + u".docx"_s);
    // The end of the run and the showing of the file are separate events, so the test waits for
    // the second one too.
    ASSERT_TRUE(warteBis([&] { return gezeigt.size() == 1; }));
    EXPECT_EQ(gezeigt.front(), datei);
    ASSERT_TRUE(gespeichert(p.id).notizen.front().protokoll);
    EXPECT_EQ(gespeichert(p.id).notizen.front().protokoll->titel, u"Telefonat Gerüst"_s);
    const QString text = wordText(datei);
    EXPECT_TRUE(text.contains(u"Telefonat Gerüst"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Gerüst ab KW 14"_s)) << text.toStdString();
    ASSERT_EQ(knopf(n.id, "protokoll")->text(), u"Protokoll öffnen"_s);

    // The second press writes the stored minutes again: no request, no message.
    QFile::remove(datei);
    // Empties the label first, because "Protokoll erzeugt." would otherwise still stand there and
    // the check for no new message could not work.
    kind<QLabel>(view, "meldung")->clear();
    // A plain click instead of druecke(), as no run is expected that could be waited for.
    QTest::mouseClick(knopf(n.id, "protokoll"), Qt::LeftButton);
    EXPECT_FALSE(lauf->laueft());
    ASSERT_TRUE(warteBis([&] { return gezeigt.size() == 2; }));
    EXPECT_TRUE(QFileInfo::exists(datei));
    EXPECT_EQ(server->anfragen().size(), 1);
    EXPECT_EQ(kind<QLabel>(view, "meldung")->text(), QString());

    // A file that cannot be written is reported, never as success.
    QDir(QFileInfo(datei).absolutePath()).removeRecursively();
    // A plain file now takes the place of the output folder, so no document can be created beneath
    // it. This fails whatever rights the test user has, unlike a read-only folder.
    QFile sperre(QFileInfo(datei).absolutePath());
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    QTest::mouseClick(knopf(n.id, "protokoll"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return view->meldungIstFehler() == std::optional<bool>(true); }));
    EXPECT_TRUE(meldung().startsWith(u"Protokoll gespeichert, Datei nicht geschrieben: "_s)) << meldung().toStdString();
    EXPECT_EQ(gezeigt.size(), 2);
}

// A run ends on its own time: its note follows a failure shown meanwhile
// instead of hiding it, and the failure's own retraction still finds it.
TEST_F(NotizAuswertungTest, ARunsLateNoteFollowsAFailureShownMeanwhile)
{
    oeffnen();
    server->antworten({gestockt(handlungen(uR"({"titel":"Statik klären","art":"task","owner":"","frist":"","beleg":""})"_s))});
    QTest::mouseClick(knopf(n.id, "auswerten"), Qt::LeftButton);
    // A directory with something in it now occupies the path of the drafts file, so saving a draft
    // fails. mkpath would itself fail if a regular file were already there.
    ASSERT_TRUE(QDir().mkpath(BenutzerStore::file() + u"/drin"_s));
    kind<QComboBox>(view, "projektWahl")->setCurrentIndex(kind<QComboBox>(view, "projektWahl")->findData(p.id));
    kind<QPlainTextEdit>(view, "neuText")->setPlainText(u"Anruf Brandt"_s);
    QTest::mouseClick(kind<QPushButton>(view, "alsEntwurfSichern"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return view->meldungIstFehler() == std::optional<bool>(true); }, 10000));
    const QString fehler = meldung();
    // The order is the point of this test. If the answer had arrived first, the checks below would
    // say nothing about a late note.
    ASSERT_TRUE(lauf->laueft()) << "the answer came before the failure";
    ASSERT_TRUE(warteBis([&] { return !lauf->laueft(); }));
    EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(true));
    // The failure keeps the first line and the error state, and the run's note is appended after a
    // line break.
    EXPECT_EQ(meldung(), fehler + u"\n1 Vorschlag im PL-Dialog — dort bestätigen."_s);

    // Writable again: the failure goes once the drafts are written, the note stays.
    ASSERT_TRUE(QDir(BenutzerStore::file()).removeRecursively());
    // The added full stop gives the store a change to write. That successful write is what takes
    // the failure message away.
    ASSERT_TRUE(benutzer->aendern(benutzer->entwuerfe().front().id, [](Notiz& x) { x.fassungen.front().text += u"."_s; }));
    EXPECT_TRUE(warteBis([&] { return view->meldungIstFehler() == std::optional<bool>(false); }, 10000)) << meldung().toStdString();
    EXPECT_EQ(meldung(), u"1 Vorschlag im PL-Dialog — dort bestätigen."_s);
}

// The project changes while the answer is on its way: the answer meets the project as stored then.
TEST_F(NotizAuswertungTest, ALateAnswerMeetsTheProjectAsItIsThen)
{
    // One change made during the run. verworfen tells whether the answer must then be dropped or
    // still be stored.
    struct Fall {
        const char* name;
        std::function<void()> inzwischen;
        bool verworfen;
    };
    const std::vector<Fall> faelle{
        {"zurückgezogen", [this] { QTest::mouseClick(knopf(n.id, "zurueckziehen"), Qt::LeftButton); },
         true},
        {"abgelegt", [this] { QTest::mouseClick(knopf(n.id, "ablegen"), Qt::LeftButton); }, true},
        {"gelöscht",
         [this] { EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.notizen.clear(); })); }, true},
        {"korrigiert und umbenannt",
         [this] {
             // The run was started with version 1, and this adds version 2 and a new project name.
             // The note is still in the project, so the answer is kept.
             EXPECT_TRUE(projects->aendern(p.id, [](Project& x) {
                 x.notizen.front().neueFassung(u"Ganz anders"_s, std::nullopt);
                 x.name = u"Neubau Nord II"_s;
             }));
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each round starts from the same project. A suggestion left from an earlier round would
        // turn "Statik klären" into a duplicate, and the expected count of one would fail.
        EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
            x.name = u"Neubau Nord"_s;
            x.notizen = {n};
            x.vorschlaege.clear();
        }));
        // Drafts are kept outside the project, so resetting the project does not remove one left
        // under this id by an earlier round.
        benutzer->entfernen(n.id);
        oeffnen();
        server->antworten({gestockt(handlungen(uR"({"titel":"Statik klären","art":"task","owner":"","frist":"","beleg":""})"_s))});
        const int vorher = server->anfragen().size();
        // Counts timer ticks during the run. With a 20 ms interval and a reply delayed by 1500 ms,
        // about 75 ticks fit in, so more than 20 shows that the event loop was not blocked.
        int takte = 0;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
        takt.start(20);
        QTest::mouseClick(knopf(n.id, "auswerten"), Qt::LeftButton);
        f.inzwischen();
        ASSERT_TRUE(warteBis([&] { return !lauf->laueft(); }));
        EXPECT_GT(takte, 20) << "the UI kept processing events";
        EXPECT_EQ(server->anfragen().size(), vorher + 1);

        const Project& live = gespeichert(p.id);
        if (f.verworfen) {
            EXPECT_EQ(meldung(), u"Notiz nicht mehr im Projekt — Ergebnis verworfen."_s);
            EXPECT_EQ(view->meldungIstFehler(), std::optional<bool>(true));
            EXPECT_TRUE(live.vorschlaege.empty());
            // The note may still be listed in the project, but the dropped answer must not have
            // marked it as evaluated.
            for (const Notiz& x : live.notizen)
                EXPECT_NE(x.zustand, Notiz::Zustand::ausgewertet);
        } else {
            EXPECT_EQ(meldung(), u"1 Vorschlag im PL-Dialog — dort bestätigen."_s);
            EXPECT_EQ(live.name, u"Neubau Nord II"_s) << "the change made meanwhile stays";
            EXPECT_EQ(live.notizen.front().fassungen.size(), 2u);
            EXPECT_EQ(live.notizen.front().zustand, Notiz::Zustand::ausgewertet);
            ASSERT_EQ(live.vorschlaege.size(), 1u);
            // The suggestion quotes version 1 and its text although version 2 is current by now,
            // so the evidence matches what the LLM was given.
            EXPECT_EQ(live.vorschlaege[0].belegFassung, std::optional<qint64>(1)) << "the version that was sent";
            EXPECT_EQ(live.vorschlaege[0].belegText, n.aktuelleFassung().text);
        }
    }
}

TEST_F(NotizAuswertungTest, ARunOutlivesTheScreenAndANewScreenShowsIt)
{
    Notiz zweite = freigeben(p.id, u"Zweite Notiz"_s);
    oeffnen();
    server->antworten({gestockt(handlungen(uR"({"titel":"Statik klären","art":"task","owner":"","frist":"","beleg":""})"_s))});
    QTest::mouseClick(knopf(n.id, "auswerten"), Qt::LeftButton);
    EXPECT_EQ(knopf(n.id, "auswerten")->text(), u"wertet aus …"_s);
    EXPECT_TRUE(knopf<QWidget>(n.id, "fortschritt"));

    // The user leaves and comes back while the answer is on its way.
    view.reset();
    oeffnen();
    EXPECT_EQ(knopf(n.id, "auswerten")->text(), u"wertet aus …"_s);
    EXPECT_FALSE(knopf(n.id, "auswerten")->isEnabled());
    EXPECT_FALSE(knopf(zweite.id, "auswerten")->isEnabled()) << "one run for the whole screen";
    EXPECT_FALSE(knopf(n.id, "protokoll")->isEnabled());
    EXPECT_TRUE(knopf(n.id, "zurueckziehen")->isEnabled());
    // A second start is refused while the first runs.
    lauf->auswerten(gespeichert(p.id), gespeichert(p.id).notizen.front());

    ASSERT_TRUE(warteBis([&] { return !lauf->laueft(); }));
    EXPECT_EQ(server->anfragen().size(), 1);
    EXPECT_EQ(meldung(), u"1 Vorschlag im PL-Dialog — dort bestätigen."_s);
    EXPECT_EQ(gespeichert(p.id).vorschlaege.size(), 1u);
    EXPECT_EQ(knopf(n.id, "auswerten")->text(), u"Auswerten (KI)"_s);

    // Leaving for good: the answer lands in the store, no widget is touched.
    server->antworten({gestockt(handlungen(uR"({"titel":"Etwas Neues","art":"task","owner":"","frist":"","beleg":""})"_s))});
    // A title not yet in the project, so that the result shows up as a second suggestion.
    QTest::mouseClick(knopf(n.id, "auswerten"), Qt::LeftButton);
    view.reset();
    ASSERT_TRUE(warteBis([&] { return !lauf->laueft(); }));
    EXPECT_EQ(gespeichert(p.id).vorschlaege.size(), 2u);
}

TEST_F(NotizAuswertungTest, MinutesOfANoteWithdrawnMeanwhileGoOntoTheDraft)
{
    oeffnen();
    server->antworten({gestockt(uR"({"titel":"Telefonat Gerüst","festlegungen":["Gerüst ab KW 14"]})"_s)});
    QTest::mouseClick(knopf(n.id, "protokoll"), Qt::LeftButton);
    QTest::mouseClick(knopf(n.id, "zurueckziehen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !lauf->laueft() && gezeigt.size() == 1; }));
    // The withdrawal finishes on its own time, so the note may still be in the project for a
    // moment after the minutes are shown.
    ASSERT_TRUE(warteBis([&] { return gespeichert(p.id).notizen.empty(); }));
    ASSERT_EQ(benutzer->entwuerfe().size(), 1u);
    // The minutes follow the note's id to its draft, unlike suggestions, which are dropped once
    // the note has left the project.
    ASSERT_TRUE(benutzer->entwuerfe().front().protokoll);
    EXPECT_EQ(benutzer->entwuerfe().front().protokoll->titel, u"Telefonat Gerüst"_s);
    EXPECT_TRUE(QFileInfo::exists(NotizLauf::protokollDatei(n.id)));
    EXPECT_EQ(meldung(), u"Protokoll erzeugt."_s);
}

} // namespace
} // namespace kx::test
