/*
 * These tests drive the report sheet MeldenView through its own widgets and then check three
 * things: the project store, the sheet's state, and the requests that reached the LLM test server.
 * A test usually stores a project with projekt(), opens the sheet on its third task with oeffne(),
 * types and clicks, waits until the sheet is gone, and compares gespeichert() with the project it
 * started from. For the free-text mode, a reply has to be queued on the server before the button
 * is clicked. Closing is asynchronous, so geschlossen() is polled and `blatt` must not be
 * dereferenced once it returns true.
 */
#include "ai/KI.h"
#include "base/UserDefaults.h"
#include "support/Warten.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/planning/MeldenView.h"
#include "ui/review/BlattUmgebung.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Modus = kx::MeldenView::StartModus;
using Typ = kx::Rueckmeldung::Typ;
using Status = kx::ProjektAufgabeStatus;

namespace kx::test {
namespace {

// Fixture shared by the tests below. Helpers and tests work on the one sheet in `blatt`, so a test
// that loops over cases opens a new sheet per case and the pointer then refers to the latest one.
class MeldenViewTest : public BlattUmgebung {
protected:
    // Builds a task with a fresh random id, so the same titles can be reused in several projects
    // within one test and lookups by id still hit the right task.
    static ProjektAufgabe meldeAufgabe(const QString& titel, Status status = Status::inBearbeitung)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.status = status;
        return a;
    }

    // A planning project: the reported task in the middle of two open ones,
    // an accepted task and a milestone (both never sent to the LLM).
    Project projekt(Status status = Status::inBearbeitung)
    {
        Project p = projects->create(u"Nordwerk"_s);
        p.planungAktiv = true;
        // The milestone has the same open status as its neighbours, so only its kind can be the
        // reason when it is left out of the request.
        ProjektAufgabe meilenstein = meldeAufgabe(u"Go-live"_s);
        meilenstein.art = ProjektAufgabe::Art::milestone;
        // Tests rely on these positions: 0 Angebot, 1 Fertig (accepted), 2 Vertrag (the reported
        // task), 3 Go-live (milestone), 4 Lieferung. The list sent for classification therefore
        // has just two entries, [0] Angebot and [1] Lieferung, so the answer's number 1 means
        // p.aufgaben[4].
        p.aufgaben = {meldeAufgabe(u"Angebot"_s), meldeAufgabe(u"Fertig"_s, Status::abgenommen), meldeAufgabe(u"Vertrag"_s, status),
                      meilenstein, meldeAufgabe(u"Lieferung"_s)};
        projects->update(p);
        // Read back from the store instead of returning the local value, so the number of
        // rueckmeldungen in it is the baseline that later comparisons start from.
        return *projects->project(p.id);
    }

    // Opens the sheet for the task at index 2, so the project needs at least three tasks. The
    // sheet gets ids and the store, not the Project itself, which is why tests can change the
    // stored project behind an open sheet.
    MeldenView* oeffne(const Project& p, Modus modus)
    {
        // Assigning a new parent destroys the previous one together with its child widgets, so
        // nothing of an earlier case stays on screen.
        parent = std::make_unique<QWidget>();
        parent->resize(800, 600);
        parent->show();
        blatt = MeldenView::oeffnen(p.id, p.aufgaben[2].id, p.aufgaben[2].titel, modus, *projects, parent.get());
        return blatt;
    }

    // Sends one key event per character straight to the widget. The character travels as the
    // event's text with no key code, which lets umlauts such as in "hängt" through, but keys that
    // act by their code, such as Return or Escape, need QTest::keyClick.
    static void tippen(QWidget* feld, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Queues one reply whose message content is `json`. Call it before the click that classifies;
    // a delay above zero leaves the test time to act while the sheet is still waiting.
    void antwort(const QString& json, int verzoegerungMs = 0)
    {
        LLMTestServer::Antwort a = LLMTestServer::openAI(json);
        a.ersteVerzoegerungMs = verzoegerungMs;
        server->antworten({a});
    }

    // Types, classifies and waits for the answer.
    void klassifiziere(const QString& text)
    {
        // Replaces the whole text at once, without key events and without moving the focus into
        // the field.
        blatt->textFeld()->setPlainText(text);
        // ASSERT macros need a void function and return from this helper only: the test is marked
        // as failed, but the caller carries on with its next line.
        ASSERT_EQ(blatt->primaerKnopf()->text(), u"Klassifizieren"_s);
        ASSERT_TRUE(blatt->primaerKnopf()->isEnabled());
        blatt->primaerKnopf()->click();
        // klassifiziert() is already true when click() returns and falls back to false on an
        // answer as well as on an error, so callers check fehler() or the fields to tell which it
        // was.
        ASSERT_TRUE(warteBis([&] { return !blatt->klassifiziert(); }));
    }

    // The sheet deleted itself once closed.
    bool geschlossen()
    {
        // Qt holds back deleteLater() until control returns to the event loop, so the pending
        // deletions are carried out here explicitly. Without this, a closed sheet could still look
        // alive to the caller.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return blatt.isNull();
    }

    std::unique_ptr<QWidget> parent;
    // Does not own the sheet. It turns null by itself when the sheet is destroyed, which is what
    // geschlossen() reads.
    QPointer<MeldenView> blatt;
};

// A remaining effort that is no number is named at the field and sends
// nothing, whether Return is pressed in it or "Melden" clicked straight from
// it or after leaving it: the sheet stays open with the text, its message and
// the keyboard in the field. "Abbrechen" by Escape discards it.
TEST_F(MeldenViewTest, ARemainingEffortThatIsNoNumberIsNamedAndNotSent)
{
    // One way to trigger the report. The ways differ in where the focus is when the sheet has to
    // notice the bad number: still in the field, just moved to the button, or already in another
    // field.
    struct Weg {
        const char* name;
        std::function<void(MeldenView*)> melden;
    };
    const Weg wege[] = {
        {"Return", [](MeldenView* b) { QTest::keyClick(b->restFeld(), Qt::Key_Return); }},
        {"click from the field",
         [](MeldenView* b) {
             b->primaerKnopf()->setFocus(Qt::MouseFocusReason); // as the press of a click moves it
             QTest::mouseClick(b->primaerKnopf(), Qt::LeftButton);
         }},
        {"click after leaving the field",
         [](MeldenView* b) {
             // Tab takes the focus away before the click, and the field then drops "2.5" because
             // no effort is stored. The checks after weg.melden() still expect "2.5" back in the
             // field, so the sheet must remember the rejected input past the loss of focus.
             b->textFeld()->setFocus(Qt::TabFocusReason);
             EXPECT_EQ(b->restFeld()->text(), QString()) << "left, the field shows the stored value";
             QTest::mouseClick(b->primaerKnopf(), Qt::LeftButton);
         }},
        {"space on the button",
         [](MeldenView* b) {
             b->primaerKnopf()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(b->primaerKnopf(), Qt::Key_Space);
         }},
    };
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.name);
        // A new project per way, so each comparison of rueckmeldungen starts from its own
        // baseline.
        const Project p = projekt(Status::geplant);
        oeffne(p, Modus::verzoegerung);
        blatt->activateWindow();
        // A widget reports hasFocus() only in the active window, so the focus check further down
        // needs this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(blatt->window()));
        ASSERT_EQ(blatt->primaerKnopf()->text(), u"Melden"_s);
        blatt->restFeld()->setFocus();
        // The point is the mistake under test: the field expects a decimal comma, and the hint
        // suggests "2,5".
        tippen(blatt->restFeld(), u"2.5"_s);
        weg.melden(blatt);
        // Asking for geschlossen() also runs pending deletions, so a sheet that closed by mistake
        // is caught here before `blatt` is used again.
        EXPECT_FALSE(geschlossen()) << "the sheet stays open";
        EXPECT_EQ(FeldHinweis::text(blatt->restFeld()), u"„2.5“ ist hier keine Zahl — schreibe 2,5"_s);
        EXPECT_EQ(blatt->restFeld()->text(), u"2.5"_s);
        EXPECT_TRUE(blatt->restFeld()->hasFocus());
        EXPECT_EQ(gespeichert(p.id).rueckmeldungen.size(), p.rueckmeldungen.size());

        // Escape goes to the field while it still holds the invalid text, so the number check must
        // not keep the sheet from being cancelled.
        QTest::keyClick(blatt->restFeld(), Qt::Key_Escape);
        EXPECT_TRUE(warteBis([&] { return geschlossen(); })) << "cancelling discards the text";
        EXPECT_EQ(gespeichert(p.id).rueckmeldungen.size(), p.rueckmeldungen.size());
    }
}

// Runs one complete report per row and compares the stored result: the entries appended, the
// task's status and effort, and whether a review task was created.
TEST_F(MeldenViewTest, EachModeWritesItsEntryAndChangesTheTask)
{
    struct Fall {
        const char* name;
        Status vorher;
        Modus modus;
        // A lone "\n" is entered as a press of Return, other text character by character; empty
        // means the field is not touched.
        QString text;   // typed
        QString zahl;   // typed into the effort field
        Status nachher;
        // Compared in the delay mode only. No value means that no effort was given, which differs
        // from an effort of 0.
        std::optional<double> rest;          // of the task afterwards
        QList<Typ> neueEintraege;            // appended, in order
        bool pruefAufgabe;                   // a review task appeared
    };
    // Reporting done moves a task to zurAbnahme and creates a review task, but a task already
    // there gets just the entry. A delay with "0" counts as a real number: the planned task
    // becomes inBearbeitung, stores 0.0 and gets a second entry for the status change. With an
    // empty field the same planned task keeps its status and gets one entry. A unit after the
    // number is accepted, so "1,5 PT" gives 1.5.
    const Fall faelle[] = {
        {"erledigt", Status::inBearbeitung, Modus::erledigt, QString(), QString(), Status::zurAbnahme, std::nullopt,
         {Typ::erledigt, Typ::statuswechsel}, true},
        {"erledigt, schon zur Abnahme", Status::zurAbnahme, Modus::erledigt, QString(), QString(), Status::zurAbnahme,
         std::nullopt, {Typ::erledigt}, false},
        {"Verzögerung ohne Zahl", Status::geplant, Modus::verzoegerung, u"hängt"_s, QString(), Status::geplant, std::nullopt,
         {Typ::verzoegerung}, false},
        {"Verzögerung 0 auf geplant", Status::geplant, Modus::verzoegerung, QString(), u"0"_s, Status::inBearbeitung, 0.0,
         {Typ::verzoegerung, Typ::statuswechsel}, false},
        {"Verzögerung in Test", Status::inTest, Modus::verzoegerung, QString(), u"2,5"_s, Status::inTest, 2.5,
         {Typ::verzoegerung}, false},
        {"Verzögerung mit Einheit", Status::inTest, Modus::verzoegerung, QString(), u"1,5 PT"_s, Status::inTest, 1.5,
         {Typ::verzoegerung}, false},
        {"Thema", Status::imPool, Modus::thema, u"\n"_s, QString(), Status::imPool, std::nullopt, {Typ::thema}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Project p = projekt(f.vorher);
        const ProjektAufgabe& a = p.aufgaben[2];
        oeffne(p, f.modus);
        EXPECT_EQ(blatt->primaerKnopf()->text(), u"Melden"_s);
        // Return puts a line break into the text. For a topic this alone enables the button, while
        // blanks and tabs do not, as the next test shows.
        if (f.text == u"\n"_s)
            QTest::keyClick(blatt->textFeld(), Qt::Key_Return);
        else if (!f.text.isEmpty())
            tippen(blatt->textFeld(), f.text);
        if (!f.zahl.isEmpty()) {
            blatt->restFeld()->setFocus();
            tippen(blatt->restFeld(), f.zahl);
        }
        ASSERT_TRUE(blatt->primaerKnopf()->isEnabled());
        // click() does not move the focus, so a number just typed is still being edited and the
        // sheet has to take it over from the field itself.
        blatt->primaerKnopf()->click();
        EXPECT_TRUE(warteBis([&] { return geschlossen(); })) << "the sheet closes";

        const Project g = gespeichert(p.id);
        QList<Typ> neu;
        // Reports are appended, so everything past the old size is new and in the order it was
        // written.
        for (std::size_t i = p.rueckmeldungen.size(); i < g.rueckmeldungen.size(); ++i)
            neu.append(g.rueckmeldungen[i].typ);
        EXPECT_EQ(neu, f.neueEintraege);
        const Rueckmeldung& erster = g.rueckmeldungen[p.rueckmeldungen.size()];
        EXPECT_EQ(erster.aufgabeId, a.id);
        EXPECT_EQ(erster.text, f.text) << "stored as typed";
        EXPECT_EQ(erster.quelle, u"manuell"_s);
        // The report itself carries no status; a status change is written as an entry of its own
        // after it.
        EXPECT_FALSE(erster.statusAlt || erster.statusNeu);
        if (f.modus == Modus::verzoegerung)
            EXPECT_EQ(erster.restaufwandPT, f.rest);
        // The accompanying status entry has a fixed text when the task was reported done and an
        // empty one after a delay.
        if (neu.size() > 1)
            EXPECT_EQ(g.rueckmeldungen.back().text, f.modus == Modus::erledigt ? u"fertig gemeldet"_s : QString());
        const ProjektAufgabe* danach = g.aufgabeMitId(a.id);
        ASSERT_TRUE(danach);
        EXPECT_EQ(danach->status, f.nachher);
        if (f.modus == Modus::verzoegerung)
            EXPECT_EQ(danach->restaufwandPT, f.rest);
        // A review task is recognised by prueftFuerId pointing at the reported task, not by its
        // title.
        const bool pruef = std::ranges::any_of(g.aufgaben, [&](const ProjektAufgabe& x) { return x.prueftFuerId == a.id; });
        EXPECT_EQ(pruef, f.pruefAufgabe);
    }
}

// The same text is judged by mode: blanks block a topic but not a delay, so the button has to be
// re-evaluated when the mode changes and not only on typing.
TEST_F(MeldenViewTest, TopicNeedsTextBeyondBlanksAndCancelSavesNothing)
{
    const Project p = projekt();
    oeffne(p, Modus::thema);
    EXPECT_FALSE(blatt->primaerKnopf()->isEnabled());
    tippen(blatt->textFeld(), u" \t "_s);
    EXPECT_FALSE(blatt->primaerKnopf()->isEnabled());
    blatt->setModus(Modus::verzoegerung);
    EXPECT_TRUE(blatt->primaerKnopf()->isEnabled()) << "a delay needs neither number nor text";
    EXPECT_EQ(blatt->textFeld()->toPlainText(), u" \t "_s) << "switching keeps the text";
    // Any write to the store would move this counter, so comparing it covers more than the reports
    // alone.
    const qint64 vorher = projects->changeCounter();
    blatt->abbrechenKnopf()->click();
    EXPECT_TRUE(warteBis([&] { return geschlossen(); }));
    EXPECT_EQ(projects->changeCounter(), vorher);
}

// A task removed while the sheet is open gets no report: the sheet says so and keeps the text.
TEST_F(MeldenViewTest, ATaskRemovedMeanwhileGetsNoReportAndTheTextStays)
{
    const Project p = projekt();
    oeffne(p, Modus::thema);
    tippen(blatt->textFeld(), u"Kran fehlt"_s);
    const QUuid weg = p.aufgaben[2].id;
    // The callback's result says whether it changed anything; erase_if returns the number of tasks
    // removed, so finding none would make it false.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& q) { return std::erase_if(q.aufgaben, [&](const ProjektAufgabe& a) { return a.id == weg; }) > 0; }));
    // Taken after the removal, which is a change itself; from here on the counter must stand
    // still.
    const qint64 vorher = projects->changeCounter();
    blatt->primaerKnopf()->click();
    EXPECT_FALSE(geschlossen());
    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_TRUE(projects->project(p.id)->rueckmeldungen.size() == p.rueckmeldungen.size());
    EXPECT_EQ(blatt->findChild<QLabel*>(u"fehler"_s)->text(), u"Die Aufgabe gibt es nicht mehr — nichts gemeldet."_s);
    EXPECT_EQ(blatt->textFeld()->toPlainText(), u"Kran fehlt"_s);
}

// Runs two classifications in the same sheet to show what the second one overwrites and what it
// leaves alone, then sends the report.
TEST_F(MeldenViewTest, ClassificationFillsTheFieldsAndTheDependencyIsAddedOnSend)
{
    const Project p = projekt();
    oeffne(p, Modus::freitext);
    EXPECT_EQ(blatt->primaerKnopf()->text(), u"Klassifizieren"_s);
    EXPECT_FALSE(blatt->primaerKnopf()->isEnabled()) << "no text yet";
    // The number 0 picks [0] Angebot from the list sent, and the unknown key "extra" must not
    // spoil the answer.
    antwort(uR"({"typ":"verzoegerung","restaufwand_pt":2.5,"abhaengig_von_nummer":0,"zusammenfassung":"Wartet auf das Angebot.","extra":1})"_s);
    // The trailing blanks are deliberate: the request must contain them untrimmed.
    klassifiziere(u"warte noch auf Angebot  "_s);
    // The request lists the other open tasks in stored order, milestones and accepted ones left out.
    const QByteArray body = server->anfragen().back().body;
    EXPECT_TRUE(body.contains("[0] Angebot")) << body.toStdString();
    EXPECT_TRUE(body.contains("[1] Lieferung"));
    EXPECT_FALSE(body.contains("Go-live"));
    EXPECT_TRUE(body.contains("warte noch auf Angebot  ")) << "sent as typed";

    EXPECT_EQ(blatt->typ(), Typ::verzoegerung);
    EXPECT_EQ(blatt->restaufwand(), 2.5);
    EXPECT_EQ(blatt->neueAbhaengigkeit(), p.aufgaben[0].id);
    // The title stands between U+2068 and U+2069, Unicode's directional isolates, so a
    // right-to-left title cannot reorder the sentence around it.
    EXPECT_EQ(blatt->klassifikation(),
              u"Erkannt: <b>Verzögerung</b> · Restaufwand 2,5 PT · neue Abhängigkeit: „\u2068Angebot\u2069“"_s);
    EXPECT_EQ(blatt->textFeld()->toPlainText(), u"Wartet auf das Angebot."_s);
    EXPECT_EQ(blatt->primaerKnopf()->text(), u"Melden"_s);
    // The effort stands in the number field of the delay mode; back in free text the note is gone.
    blatt->setModus(Modus::verzoegerung);
    EXPECT_EQ(blatt->restFeld()->text(), u"2,5"_s);
    blatt->setModus(Modus::freitext);
    EXPECT_FALSE(blatt->klassifikation());
    EXPECT_EQ(blatt->primaerKnopf()->text(), u"Klassifizieren"_s);

    // A second classification without a dependency keeps the first one's;
    // sending as "done" adds it all the same.
    antwort(uR"({"typ":"erledigt","zusammenfassung":""})"_s);
    // This answer names neither effort nor dependency. The effort of 2.5 is cleared by it, while
    // the dependency on Angebot stays and is written when the report is sent.
    klassifiziere(u"ist fertig"_s);
    EXPECT_EQ(blatt->neueAbhaengigkeit(), p.aufgaben[0].id);
    EXPECT_EQ(blatt->textFeld()->toPlainText(), u"ist fertig"_s) << "an empty summary keeps the text";
    EXPECT_FALSE(blatt->restaufwand());
    blatt->primaerKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return geschlossen(); }));
    const Project g = gespeichert(p.id);
    EXPECT_EQ(g.aufgabeMitId(p.aufgaben[2].id)->status, Status::zurAbnahme);
    EXPECT_EQ(g.aufgabeMitId(p.aufgaben[2].id)->abhaengigkeiten, std::vector<QUuid>{p.aufgaben[0].id});
    EXPECT_EQ(g.rueckmeldungen[p.rueckmeldungen.size()].typ, Typ::erledigt);
}

// Shows how tolerant the reading of an answer is: an unusable field is dropped by itself, and the
// classification still succeeds.
TEST_F(MeldenViewTest, ClassifiedKindsAndNumbersOutsideTheSentList)
{
    struct Fall {
        QString json;
        Typ typ;
        QString erkannt;
        bool abhaengigkeit;
    };
    // Kinds must match exactly, so "Erledigt", "verzögerung" with an umlaut, the internal
    // "statuswechsel" and a missing kind all become a topic. The sent list has the numbers 0 and
    // 1, so -1, 2 (one past the end) and 99999999999 (more than 32 bits hold) give no dependency.
    // An effort of -1 is taken over as it is, but 1e400 exceeds the range of a double and counts
    // as absent, as does the fractional number 1.5.
    const Fall faelle[] = {
        {uR"({"typ":"statuswechsel"})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({"typ":"Erledigt"})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({"typ":"verzögerung"})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({"typ":"thema","abhaengig_von_nummer":-1})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({"typ":"thema","abhaengig_von_nummer":2})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({"typ":"thema","abhaengig_von_nummer":99999999999})"_s, Typ::thema, u"Erkannt: <b>Thema/Issue</b>"_s, false},
        {uR"({"typ":"erledigt","abhaengig_von_nummer":1,"restaufwand_pt":-1})"_s, Typ::erledigt,
         u"Erkannt: <b>erledigt</b> · Restaufwand -1,0 PT · neue Abhängigkeit: „\u2068Lieferung\u2069“"_s, true},
        // Wrongly typed fields are absent; the fields beside them still count.
        {uR"({"typ":"erledigt","restaufwand_pt":"2","abhaengig_von_nummer":1})"_s, Typ::erledigt,
         u"Erkannt: <b>erledigt</b> · neue Abhängigkeit: „\u2068Lieferung\u2069“"_s, true},
        {uR"({"typ":"verzoegerung","restaufwand_pt":1e400,"abhaengig_von_nummer":1.5})"_s, Typ::verzoegerung,
         u"Erkannt: <b>Verzögerung</b>"_s, false},
        {uR"({"typ":"thema","restaufwand_pt":2,"abhaengig_von_nummer":"1"})"_s, Typ::thema,
         u"Erkannt: <b>Thema/Issue</b> · Restaufwand 2,0 PT"_s, false},
    };
    // One project serves all rows because none of them sends its report; classifying alone leaves
    // the task without the dependency.
    const Project p = projekt();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json.toStdString());
        oeffne(p, Modus::freitext);
        antwort(f.json);
        klassifiziere(u"x"_s);
        // Even an empty object is a valid answer, not an error.
        EXPECT_FALSE(blatt->fehler());
        EXPECT_EQ(blatt->typ(), f.typ);
        EXPECT_EQ(blatt->klassifikation(), f.erkannt);
        EXPECT_EQ(blatt->neueAbhaengigkeit().has_value(), f.abhaengigkeit);
        blatt->close();
    }
}

TEST_F(MeldenViewTest, FailedClassificationShowsTheGermanErrorAndCanBeRepeated)
{
    const Project p = projekt();
    struct Fall {
        LLMTestServer::Antwort antwort;
        QString anfang;
    };
    // One failure comes from the HTTP layer, the other from a successful reply whose text is not
    // JSON. Both must end in the same state, with the cause following the common prefix.
    const Fall faelle[] = {
        {LLMTestServer::fehler(500), u"Klassifikation fehlgeschlagen: "_s},
        {LLMTestServer::openAI(u"Das kann ich nicht."_s), u"Klassifikation fehlgeschlagen: "_s},
    };
    for (const Fall& f : faelle) {
        oeffne(p, Modus::freitext);
        server->antworten({f.antwort});
        klassifiziere(u"warte"_s);
        ASSERT_TRUE(blatt->fehler());
        EXPECT_TRUE(blatt->fehler()->startsWith(f.anfang));
        EXPECT_GT(blatt->fehler()->size(), f.anfang.size()) << "with the error's own text";
        EXPECT_EQ(blatt->fehlerZeile()->text(), *blatt->fehler());
        EXPECT_FALSE(blatt->fehlerZeile()->isHidden());
        // Text, caption and enabled button are back as they were before the attempt, which is what
        // makes repeating possible.
        EXPECT_EQ(blatt->textFeld()->toPlainText(), u"warte"_s);
        EXPECT_EQ(blatt->primaerKnopf()->text(), u"Klassifizieren"_s);
        EXPECT_TRUE(blatt->primaerKnopf()->isEnabled());
        blatt->close();
    }
    // The error text of the HTTP failure is the one the LLM layer gives.
    oeffne(p, Modus::freitext);
    server->antworten({LLMTestServer::fehler(500)});
    klassifiziere(u"warte"_s);
    // Copied because the next attempt on the same sheet replaces the error.
    const QString http = *blatt->fehler();
    // Without a provider the not-configured error is shown, nothing is sent.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, QString(), u"m"_s, QString()}));
    // Counted after the failed request, so an equal count afterwards proves that the second
    // attempt never reached the server.
    const qsizetype anfragen = server->anfragen().size();
    // The sheet was opened before the settings changed, so they have to be read for each
    // classification and not once on opening.
    klassifiziere(u"warte"_s);
    ASSERT_TRUE(blatt->fehler());
    EXPECT_NE(*blatt->fehler(), http);
    EXPECT_EQ(server->anfragen().size(), anfragen);
}

TEST_F(MeldenViewTest, AnswerAfterTheSheetClosedChangesNothing)
{
    const Project p = projekt();
    oeffne(p, Modus::freitext);
    // The delay of 400 ms makes sure the sheet is closed before the reply arrives.
    antwort(uR"({"typ":"verzoegerung","restaufwand_pt":4,"abhaengig_von_nummer":0})"_s, 400);
    blatt->textFeld()->setPlainText(u"dauert"_s);
    blatt->primaerKnopf()->click();
    EXPECT_TRUE(blatt->klassifiziert());
    EXPECT_FALSE(blatt->primaerKnopf()->isEnabled());
    // The sheet stays usable meanwhile.
    EXPECT_TRUE(blatt->textFeld()->isEnabled());
    // Taken while the request is under way, so both the closing and the late answer are covered.
    const qint64 vorher = projects->changeCounter();
    blatt->close();
    ASSERT_TRUE(warteBis([&] { return geschlossen(); }));
    // Without waiting for the request to arrive, the test could pass simply because nothing had
    // been sent.
    ASSERT_TRUE(warteBis([&] { return !server->anfragen().isEmpty(); }));
    // Longer than the 400 ms of the reply, so a late answer would have had its effect by now.
    zeitVergehenLassen(700);
    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_EQ(gespeichert(p.id).aufgaben, p.aufgaben);
}

// The sheet stays usable while the AI classifies: its summary takes the place
// of the text sent only, and never of the text under the cursor.
TEST_F(MeldenViewTest, TheSummaryNeitherReplacesTextTypedMeanwhileNorTheFieldBeingTypedIn)
{
    // With text typed on, "dauert" becomes "dauert noch" and the summary is dropped for good. With
    // the cursor merely in the field, the summary is held back and replaces "dauert" once the
    // field is left.
    const struct {
        const char* name;
        QString weiter;  // typed while the answer is on its way
        QString danach;  // the text once the field is left
    } faelle[] = {{"typed on", u" noch"_s, u"dauert noch"_s}, {"only in the field", QString(), u"Dauert länger."_s}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Project p = projekt();
        oeffne(p, Modus::freitext);
        antwort(uR"({"typ":"verzoegerung","restaufwand_pt":4,"zusammenfassung":"Dauert länger."})"_s, 300);
        blatt->textFeld()->setPlainText(u"dauert"_s);
        blatt->primaerKnopf()->click();
        blatt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(blatt));
        // Mouse events of a QPlainTextEdit go to its viewport, while the keyboard focus is held by
        // the edit itself, hence the two different widgets here.
        QTest::mouseClick(blatt->textFeld()->viewport(), Qt::LeftButton);
        ASSERT_TRUE(blatt->textFeld()->hasFocus());
        // The click may have put the cursor anywhere in the text; " noch" has to land behind
        // "dauert".
        QTest::keyClick(blatt->textFeld(), Qt::Key_End, Qt::ControlModifier);
        tippen(blatt->textFeld(), f.weiter);

        ASSERT_TRUE(warteBis([&] { return !blatt->klassifiziert(); }));
        // Only the text is held back; the effort is taken over at once, even with the cursor in
        // the text field.
        EXPECT_EQ(blatt->restaufwand(), 4.0);
        EXPECT_TRUE(blatt->textFeld()->hasFocus());
        EXPECT_EQ(blatt->textFeld()->toPlainText(), u"dauert"_s + f.weiter);
        // Tab has to leave the field here instead of inserting a tab character, since losing the
        // focus is what lets the summary in.
        QTest::keyClick(blatt->textFeld(), Qt::Key_Tab);
        EXPECT_TRUE(warteBis([&] { return blatt->textFeld()->toPlainText() == f.danach; }, 5000))
            << blatt->textFeld()->toPlainText().toStdString();
        blatt->close();
        ASSERT_TRUE(warteBis([&] { return geschlossen(); }));
    }
}

// The sheet must resolve the number against the list as it was sent. After the insertion, position
// 0 of the project is "Neu", yet the answer's 0 still has to mean Angebot.
TEST_F(MeldenViewTest, TheNumberPointsIntoTheListSentNotIntoTheProjectAtAnswerTime)
{
    const Project p = projekt();
    oeffne(p, Modus::freitext);
    // The delay leaves time to change the project between request and answer.
    antwort(uR"({"typ":"thema","abhaengig_von_nummer":0})"_s, 300);
    blatt->textFeld()->setPlainText(u"warte auf das Angebot"_s);
    blatt->primaerKnopf()->click();
    // Meanwhile another task comes first in the project.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.aufgaben.insert(x.aufgaben.begin(), meldeAufgabe(u"Neu"_s)); }));
    ASSERT_TRUE(warteBis([&] { return !blatt->klassifiziert(); }));
    EXPECT_EQ(blatt->neueAbhaengigkeit(), p.aufgaben[0].id);
}

// The classification names a dependency the task already has, and sending must leave it there
// once. The reported task is not in the list sent, so no number can point back at it.
TEST_F(MeldenViewTest, NoSelfDependencyAndNoDuplicate)
{
    Project p = projekt();
    p.aufgaben[2].abhaengigkeiten = {p.aufgaben[0].id};
    // Stored before the sheet opens, so the dependency is in place when the report is sent.
    projects->update(p);
    oeffne(p, Modus::freitext);
    antwort(uR"({"typ":"thema","abhaengig_von_nummer":0})"_s);
    klassifiziere(u"wieder das Angebot"_s);
    blatt->primaerKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return geschlossen(); }));
    EXPECT_EQ(gespeichert(p.id).aufgabeMitId(p.aufgaben[2].id)->abhaengigkeiten, std::vector<QUuid>{p.aufgaben[0].id});
}

// Opens the sheet with the AI switched on and then off. modusKnopf() gives null for a mode that is
// not offered, so the pointer itself is the check.
TEST_F(MeldenViewTest, WithoutAIThereIsNoFreeTextMode)
{
    const Project p = projekt();
    oeffne(p, Modus::erledigt);
    EXPECT_TRUE(blatt->modusKnopf(Modus::freitext));
    EXPECT_TRUE(blatt->modusKnopf(Modus::erledigt)->isChecked());
    EXPECT_EQ(blatt->findChild<QLabel*>(u"sheetUntertitel"_s)->text(), u"Vertrag"_s);
    blatt->close();
    // Switched off between two sheets: the first is closed already, and the second is built with
    // the new setting.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    oeffne(p, Modus::verzoegerung);
    EXPECT_FALSE(blatt->modusKnopf(Modus::freitext));
    EXPECT_TRUE(blatt->modusKnopf(Modus::verzoegerung)->isChecked());
}

} // namespace
} // namespace kx::test
