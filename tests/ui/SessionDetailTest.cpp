/*
 * Drives the meeting page and its parts through real widgets and stores, and checks what they show
 * and what ends up on disk. A test opens a page on a stored meeting, acts on it by keys, clicks or
 * menu actions, lets the page follow the store, then compares the widgets with the meeting read
 * back from the file. Changes from elsewhere are played in through the session store, and model
 * answers come from a local test server whose replies are queued before the run starts. The tests
 * share one meeting id, so the earlier page and meeting must go before another is added. The fixed
 * clock makes the day names, default deadlines and running times predictable.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "documents/Export.h"
#include "meetings/AudioPlayer.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Fotoalbum.h"
#include "support/Kind.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "support/SichtbareTexte.h"
#include "support/Sprache.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/StatusBadge.h"
#include "ui/meeting/AnalysisEditor.h"
#include "ui/meeting/AudioPlayerView.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/meeting/FlowCard.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/NameFixView.h"
#include "ui/meeting/SessionDetail.h"
#include "MeetingFixture.h"
#include "MeetingSeite.h"
#include "ui/meeting/StepTile.h"
#include "ui/meeting/TodoRow.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/people/PersonHinweisButton.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSlider>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTextCursor>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "BeispielMeeting.h"
#include <QToolTip>

#include <gtest/gtest.h>

#include <limits>

namespace kx {
namespace {

using namespace ui_test;

using namespace Qt::StringLiterals;
using Liste = AnalysisEditor::Liste;
using State = FlowCard::StepState;

using ui_test::meetingId;

// Serves two purposes: the test server sends it as a model answer, and analysiert() parses it into
// a stored analysis. Tests count on its shape: two participants, one topic, one decision, two
// action items and an empty list of recommendations. The first item carries owner, deadline and
// time mark and the second carries none of them, which gives one row with a caption and one
// without.
QString analyseAntwort(const QString& titel = u"Baubesprechung Nord"_s)
{
    // The title is put in by arg() without JSON escaping, so a title holding a quote or a
    // backslash would make the answer unparsable. The raw literal ends at the first closing
    // parenthesis followed by a quote, so that pair must not occur in the texts either.
    return uR"({"titel": "%1", "summary": "Fassade und Termine besprochen.",
        "teilnehmer": ["Eva Roth", "Jan Meyer"],
        "themen": [{"titel": "Fassade", "punkte": ["Muster liegt vor"], "ergebnis": "Muster freigegeben", "zeitmarke": "03:10"}],
        "entscheidungen": ["Muster B wird genommen"],
        "todos": [{"aufgabe": "Angebot einholen", "owner": "Eva Roth", "frist": "bis Freitag", "zeitmarke": "04:00"},
                  {"aufgabe": "Gerüst bestellen"}],
        "offene_fragen": ["Wer prüft die Statik?"], "empfehlungen": []})"_s.arg(titel);
}

// Puts one meeting with known numbers on the page. The stores, the controller, the server and the
// page pointer come from the base fixture; the helpers here open, reopen, store and sync that
// meeting. One page is held at a time, and a reference returned by an opening helper is good until
// that pointer is reset or replaced.
class SessionDetailTest : public ui_test::MeetingFixture {
protected:
    // The base class sets up first, because the later steps work on what it provides. The clock is
    // then held at 6 March 2026, 10:00; expected texts such as "Heute", the default deadline and
    // the recording time of 0:01:30 are worked out from that moment.
    void SetUp() override
    {
        MeetingFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        // The planned answer and the last question are static and outlive a test. Clearing them
        // lets a test state that nothing was asked, by finding no last question.
        ModalQuestion::reset();
        mitKI();
        stores();
    }

    // Makes a meeting with the default title, which a successful analysis may replace, in contrast
    // to a title set by the user. It is created on the day before the fixed clock, so its day
    // reads "Gestern".
    Session meeting(SessionStatus status = SessionStatus::transcribed)
    {
        Session s;
        s.id = meetingId;
        s.title = u"Aufnahme "_s + meetingId;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        s.status = status;
        s.duration = 3725.4;
        // The second segment starts at 3725.9 seconds: 62 full minutes are 3720, which leaves 5.9,
        // so the time must read 62:05. Rounding would give 62:06 and folding into hours 1:02:05,
        // so this one value exposes both mistakes.
        s.segments = {{.start = 5, .end = 9, .text = u"Eva: Guten Tag"_s}, {.start = 3725.9, .end = 3730, .text = u"Jan: Tschüss"_s}};
        return s;
    }
    // Uses the same parser as a real answer, so the stored analysis has the form that a run would
    // leave. The title stays the default one, since parsing alone does not touch the meeting.
    Session analysiert()
    {
        Session s = meeting(SessionStatus::analyzed);
        s.analysis = LLMClient::parse(analyseAntwort());
        return s;
    }
    // The meeting is added to the store before the page is built on it, as the page reads and
    // writes it by id. The assignment builds the new page before it destroys the one held so far.
    // Since a page being left may still store its title, tests that open a second page reset the
    // pointer first.
    SessionDetail& oeffne(const Session& s)
    {
        sessions->add(s);
        seite = std::make_unique<SessionDetail>(s, *sessions, *projects, *personen, *controller);
        seite->resize(900, 1400);
        seite->show();
        return *seite;
    }
    // A case of a table: the page of the last case goes with its meeting,
    // and the new one is opened in an active window.
    SessionDetail& nochmalOeffnen(const Session& neu)
    {
        // The order matters: leaving the old page can store an unconfirmed title, and that must
        // reach the old meeting, not the new one with the same id. Then the old meeting is
        // removed, and after that the new one is added.
        seite.reset();
        if (const Session* alt = sessions->session(neu.id))
            sessions->remove(*alt);
        SessionDetail& s = oeffne(neu);
        // Focus decides in many tests whether the page may overwrite a field. A widget has the
        // keyboard focus only while its window is active, so without this wait hasFocus() and the
        // events for leaving a field would depend on the window system's timing.
        s.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        return s;
    }
    // Flushes pending writes and loads a second store from the file, so a test sees what was
    // really written and not what the live store holds in memory. The result is a copy because
    // that second store ends with the function. When the meeting is missing, a failure is recorded
    // and an empty meeting returned, which lets the test go on without a null pointer.
    Session gespeichert()
    {
        sessions->flush();
        SessionStore neu;
        const Session* s = neu.session(meetingId);
        EXPECT_NE(s, nullptr) << "nicht in sessions.json";
        return s ? *s : Session{};
    }
    // A sync brings the analysis as the server holds it: `aenderung` made to `basis`.
    void syncBringt(const Analysis& basis, const std::function<void(Analysis&)>& aenderung)
    {
        // Starts from the meeting as stored now and replaces just the analysis. Text typed after
        // `basis` was taken is thereby missing from the synced analysis, as on a server that has
        // not received it yet, while title and notes keep their present state.
        Session vomServer = *sessions->session(meetingId);
        vomServer.analysis = basis;
        aenderung(*vomServer.analysis);
        sessions->applyFromSync(vomServer);
    }
    // Reads the live store without flushing, for checks in the middle of typing. The meeting and
    // its analysis must both exist, as neither is tested here.
    std::vector<QString> gespeicherteEntscheidungen() const { return sessions->session(meetingId)->analysis->entscheidungen; }
    // Lets the page follow its meeting, then the posted deletions of rebuilt sections happen.
    static void verarbeiten()
    {
        // The order matters: following the store is what makes the page drop old sections, and
        // their deletion is only posted at that point. Deferred deletions are not delivered by an
        // ordinary turn of events at this level, so they are sent explicitly. Otherwise findChild
        // and findChildren could still return widgets that have been replaced.
        folgenLassen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

};

// ---- page frame ----

TEST_F(SessionDetailTest, DurationTextCutsSecondsAndNeverFoldsHours)
{
    // 3725 seconds are 62 minutes and 5 seconds, and the minutes run on past 60. 59.9 gives 0:59
    // and not 1:00, because the fraction is cut before the split. Zero still gives a full text.
    for (const auto& [sekunden, text] : std::vector<std::pair<double, QString>>{
             {3725, u"62:05 min"_s}, {59.9, u"0:59 min"_s}, {0, u"0:00 min"_s}})
        EXPECT_EQ(SessionDetail::dauerText(sekunden), text) << sekunden;
    // The same rule on the page itself: the stored duration of 3725.4 seconds shows as 62:05 at
    // the end of the meta line.
    SessionDetail& s = oeffne(meeting());
    EXPECT_TRUE(metaLabel(s)->text().endsWith(u" · 62:05 min"_s));
    EXPECT_EQ(badge(s)->status(), SessionStatus::transcribed);
}

// Checks the three forms of the day against the fixed clock: the same day, the day before, and an
// older date written with day and month. The older text carries no year even though it lies in the
// year before, and a no-break space keeps its day and month on one line.
TEST_F(SessionDetailTest, MetaLineNamesTheDayLikeTheMeetingList)
{
    // The clock stands at 6 March 2026, 10:00.
    const std::pair<QDateTime, QString> faelle[] = {
        {QDateTime(QDate(2026, 3, 6), QTime(9, 5)), u"Heute, 09:05 · 62:05 min"_s},
        {QDateTime(QDate(2026, 3, 5), QTime(14, 30)), u"Gestern, 14:30 · 62:05 min"_s},
        {QDateTime(QDate(2025, 2, 20), QTime(8, 0)), u"20.\u00A0Februar, 08:00 · 62:05 min"_s},
    };
    for (const auto& [erstellt, text] : faelle) {
        // The page goes before its meeting is removed, so that nothing it stores on leaving lands
        // in the meeting of the next case, which has the same id.
        seite.reset();
        if (const Session* alt = sessions->session(meetingId))
            sessions->remove(*alt);
        Session m = meeting();
        m.createdAt = Date::fromDateTime(erstellt);
        EXPECT_EQ(metaLabel(oeffne(m))->text(), text);
    }
}

// Covers the three ways in which a title reaches the store. Saving an unchanged title must not
// count as a change, a title of blanks falls back to the default with the meeting id, and an
// unconfirmed draft is stored when the page is destroyed. Surrounding blanks are trimmed off.
TEST_F(SessionDetailTest, TitleBlankBecomesDefaultUnchangedStoresNothingLeavingStoresTheDraft)
{
    Session m = meeting();
    m.title = u"Jour fixe"_s;
    SessionDetail& s = oeffne(m);
    // The counter goes up with each change made to the store. Comparing it before and after shows
    // whether a write happened, even where the stored value would look the same.
    const qint64 vorher = sessions->changeCounter();
    s.saveTitle();
    EXPECT_EQ(sessions->changeCounter(), vorher);

    titelFeld(s)->setText(u" \t "_s);
    s.saveTitle();
    EXPECT_EQ(gespeichert().title, u"Aufnahme "_s + meetingId);
    // Exactly one change for the blank title: the fallback is part of the same save and not a
    // second one after it.
    EXPECT_EQ(sessions->changeCounter(), vorher + 1);

    titelFeld(s)->setText(u"  Baustelle Nord "_s);
    seite.reset(); // leaving the page stores the unconfirmed title
    EXPECT_EQ(gespeichert().title, u"Baustelle Nord"_s);
}

// A rename from a sync while the user is in the title waits; leaving the
// title stores it only if it was typed since it was last stored.
TEST_F(SessionDetailTest, ASyncsRenameWhileTheTitleIsInUseYieldsOnlyToTypingNotYetStored)
{
    // `tippen` empty means that the title merely has the focus, `enter` presses Return after the
    // typing, and `bleibt` is the title expected in the file and in the field once the focus has
    // moved on.
    struct Fall {
        const char* wie;
        QString tippen;
        bool enter;
        QString bleibt;
    };
    const Fall faelle[] = {
        {"passed through", {}, false, u"Vom Sync"_s},
        {"typed", u"Baustelle"_s, false, u"Baustelle"_s},
        {"typed and taken with Return", u"Baustelle"_s, true, u"Vom Sync"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        SessionDetail& s = nochmalOeffnen(meeting());
        QLineEdit* titel = titelFeld(s);
        titel->setFocus();
        if (!f.tippen.isEmpty()) {
            // Selecting first makes the typing replace the default title; otherwise the typed word
            // would be added to it and the expected text would not match.
            titel->selectAll();
            QTest::keyClicks(titel, f.tippen);
        }
        // Return stores the typed title at once. After it nothing unsaved is left in the field, so
        // the rename that follows wins although the user is still in the title.
        if (f.enter)
            QTest::keyClick(titel, Qt::Key_Return);
        const QString gezeigt = titel->text();
        Session vomServer = *sessions->session(meetingId);
        vomServer.title = u"Vom Sync"_s;
        sessions->applyFromSync(vomServer);
        verarbeiten();
        // In all three cases the field is left alone while it has the focus, even where the sync's
        // title will win in the end. The decision falls when the field is left.
        EXPECT_EQ(titel->text(), gezeigt) << "the title in use keeps what it shows";

        // Moving the focus to the notes is what leaves the title. The short wait lets the page
        // handle that and refresh the field before file and field are compared.
        notizen(s)->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(gespeichert().title, f.bleibt);
        EXPECT_EQ(titel->text(), f.bleibt);
    }
}

// The field shows the default title in English; leaving it as shown keeps
// the stored German, a title typed over it is stored as typed.
TEST_F(SessionDetailTest, InEnglishTheDefaultTitleShowsTranslatedAndLeftAsShownStaysGerman)
{
    // Must exist before the page is built, so that the page's texts are made in English from the
    // start. It stays in scope for the whole test, which includes the question asked on deleting.
    const test::Englisch englisch;
    SessionDetail& s = oeffne(meeting());
    const QString englischerTitel = u"Recording "_s + meetingId;
    EXPECT_EQ(titelFeld(s)->text(), englischerTitel);
    const qint64 vorher = sessions->changeCounter();
    // Stands in for leaving the field or pressing Return, without needing an active window. The
    // field shows "Recording" plus the id while the store holds "Aufnahme" plus the id; comparing
    // the two directly would look like an edit and write the translation into the meeting.
    Q_EMIT titelFeld(s)->editingFinished();
    verarbeiten();
    EXPECT_EQ(sessions->changeCounter(), vorher);
    EXPECT_EQ(gespeichert().title, u"Aufnahme "_s + meetingId);
    EXPECT_EQ(titelFeld(s)->text(), englischerTitel);

    // The answer has to be set before the action, since the question is answered inside the call.
    // Cancelling keeps the meeting, so the test can read the question and carry on with the same
    // page.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    aktionen(s).loeschen();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    // The title in the question is the translated one. The two invisible characters around it,
    // U+2068 and U+2069, isolate its writing direction, so a title in a right-to-left script does
    // not reorder the rest of the sentence.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"\u201c\u2068"_s + englischerTitel + u"\u2069\u201d is deleted for good – including audio and transcript."_s);

    titelFeld(s)->setText(u"Site walk"_s);
    seite.reset();
    EXPECT_EQ(gespeichert().title, u"Site walk"_s);
}

// Notes have no confirmation step: three keys make three changes in the store. The second half
// changes the meeting from outside while the title is not in use, so the title field takes the new
// text and the notes keep what was typed.
TEST_F(SessionDetailTest, NotesSaveEveryKeystrokeAndTitleFollowsStoreWhileUnfocused)
{
    SessionDetail& s = oeffne(meeting());
    const qint64 vorher = sessions->changeCounter();
    QTest::keyClicks(notizen(s), u"abc"_s);
    EXPECT_EQ(sessions->changeCounter(), vorher + 3);
    EXPECT_EQ(gespeichert().notes, u"abc"_s);

    // Copies the meeting after the typing, so the update carries the notes "abc" along. A copy
    // taken earlier would put the old notes back.
    Session anders = *sessions->session(meetingId);
    anders.title = u"Vom Sync"_s;
    sessions->update(anders);
    verarbeiten();
    EXPECT_EQ(titelFeld(s)->text(), u"Vom Sync"_s);
    EXPECT_EQ(notizen(s)->toPlainText(), u"abc"_s);
}

// Assigning a project also applies its name corrections to the transcript. Link and corrected text
// have to arrive in one change, so that no state is stored, or synced, in which the meeting has
// the project but still the wrong names.
TEST_F(SessionDetailTest, AssigningProjectAppliesItsNameCorrectionsInOneSave)
{
    Project p = projects->create(u"Nordbau"_s);
    p.korrekturen = {{.id = QUuid::createUuid(), .falsch = u"Eva"_s, .richtig = u"Evi"_s, .personId = std::nullopt}};
    projects->update(p);
    SessionDetail& s = oeffne(meeting());
    const qint64 vorher = sessions->changeCounter();
    aktionen(s).assignProject(p.id);
    verarbeiten();
    EXPECT_EQ(sessions->changeCounter(), vorher + 1);
    Session g = gespeichert();
    EXPECT_EQ(g.projectId, p.id);
    EXPECT_EQ(g.segments.front().text, u"Evi: Guten Tag"_s);
    EXPECT_EQ(projektKnopf(s)->text(), u"Nordbau"_s);

    // "Kein Projekt" removes the link and leaves the corrected names.
    Q_EMIT projektMenu(s)->aboutToShow();
    // The menu gets its entries when it is about to show, so the signal is sent by hand in place
    // of opening a popup. The first entry is the one that removes the link.
    projektMenu(s)->actions().front()->trigger();
    g = gespeichert();
    EXPECT_FALSE(g.projectId);
    EXPECT_EQ(g.segments.front().text, u"Evi: Guten Tag"_s);

    // A name made of blanks does not stop the creation; the project gets the default name instead
    // and is assigned right away. New projects stand at the front of the list, which is why
    // front() is the one just made.
    aktionen(s).neuesProjektZuordnen(u"  "_s);
    ASSERT_FALSE(projects->projects().empty());
    EXPECT_EQ(projects->projects().front().name, u"Neues Projekt"_s);
    EXPECT_EQ(gespeichert().projectId, projects->projects().front().id);
}

// The status decides which sections show. While a meeting is being recorded, the step card, the
// action row and the editor are hidden; with an analysis all of them show, and the button for
// loose tasks as well.
TEST_F(SessionDetailTest, SectionsFollowTheStatus)
{
    SessionDetail& s = oeffne(meeting(SessionStatus::recording));
    EXPECT_TRUE(flowCard(s)->isHidden());
    EXPECT_TRUE(aktionsZeile(s)->isHidden());
    EXPECT_TRUE(editor(s)->isHidden());
    seite.reset();
    sessions->remove(*sessions->session(meetingId));

    SessionDetail& a = oeffne(analysiert());
    EXPECT_FALSE(flowCard(a)->isHidden());
    EXPECT_FALSE(aktionsZeile(a)->isHidden());
    EXPECT_FALSE(editor(a)->isHidden());
    EXPECT_FALSE(freieKnopf(a)->isHidden());
    Q_EMIT aktionenMenu(a)->aboutToShow();
    QStringList texte;
    for (QAction* act : aktionenMenu(a)->actions())
        texte << act->text();
    // The empty text stands for the separator, which is an action without a text. The comparison
    // fixes the order as well as the entries, and deleting comes last, behind the separator.
    EXPECT_EQ(texte, (QStringList{u"Transkript kopieren"_s, u"Protokoll kopieren"_s, u"Exportieren"_s,
                                  u"Namen korrigieren (KI) …"_s, u"Im Dateimanager zeigen"_s, QString(), u"Löschen"_s}));
}

// A recording that broke off or lost its microphone says so on its page, for as long as the folder holds the note.
TEST_F(SessionDetailTest, IncompleteRecordingShowsItsNotes)
{
    // First a meeting with no note files: the hint must stay hidden, so the later check cannot
    // pass on a label that is shown all the time.
    SessionDetail& ohne = oeffne(meeting());
    EXPECT_TRUE(aufnahmeHinweis(ohne)->isHidden());
    seite.reset();
    sessions->remove(*sessions->session(meetingId));

    const QString ordner = RecordingController::meetingFolder(meetingId);
    QDir().mkpath(ordner);
    // Each file holds the full sentence to show; the page puts a warning sign in front of each and
    // joins them with a line break. With both files present, the broken-off recording is named
    // before the lost microphone.
    for (const auto& [name, text] : {std::pair{"aufnahme-fehler.txt", "Aufnahme unvollständig: Die Datei ist zu groß"},
                                     std::pair{"mic-error.txt", "Mikrofon während der Aufnahme verloren: Das Gerät wurde entfernt"}}) {
        QFile f(QDir(ordner).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(text));
    }
    SessionDetail& s = oeffne(meeting());
    // The hint may appear somewhat after the page has opened, so the test waits for up to five
    // seconds instead of looking once.
    ASSERT_TRUE(test::warteBis([&] { return !aufnahmeHinweis(s)->isHidden(); }, 5000));
    EXPECT_EQ(aufnahmeHinweis(s)->text(), u"⚠️ Aufnahme unvollständig: Die Datei ist zu groß\n"
                                           u"⚠️ Mikrofon während der Aufnahme verloren: Das Gerät wurde entfernt"_s);
}

// The entry has three states. It is missing without segments or with AI switched off, present but
// disabled with a hint when there is no access to a model, and enabled otherwise. The test changes
// the settings while the page is open, so the state must be worked out each time the menu opens.
TEST_F(SessionDetailTest, NameFixEntryFollowsSegmentsAISwitchAndConfigurationAndOpensTheSheet)
{
    // Sends the signal that fills the menu and then looks the entry up by its text. Callers fetch
    // it again after each change of settings instead of keeping the earlier pointer, as refilling
    // the menu may replace its actions. Null means that the entry is not offered.
    const auto eintrag = [](SessionDetail& s) -> QAction* {
        Q_EMIT aktionenMenu(s)->aboutToShow();
        for (QAction* a : aktionenMenu(s)->actions())
            if (a->text() == u"Namen korrigieren (KI) …"_s)
                return a;
        return nullptr;
    };
    const QString hinweis = u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s;
    Session ohneSegmente = meeting();
    ohneSegmente.segments.clear();
    EXPECT_EQ(eintrag(oeffne(ohneSegmente)), nullptr);
    seite.reset();
    sessions->remove(*sessions->session(meetingId));

    SessionDetail& s = oeffne(meeting());
    QAction* a = eintrag(s);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_NE(a->toolTip(), hinweis);
    // Saves a provider with an address and a model but an empty key. The entry must stay visible,
    // disabled, with the tooltip telling what is needed.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, QString()}));
    a = eintrag(s);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(a->toolTip(), hinweis);
    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_EQ(eintrag(s), nullptr);

    KI::aktivDefault.write(UserDefaults::shared(), true);
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
    // Opens the sheet with access restored. It is found as a child of the page and deletes itself
    // on closing, so the page collects no closed sheets.
    eintrag(s)->trigger();
    auto* sheet = s.findChild<NameFixView*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->testAttribute(Qt::WA_DeleteOnClose));
    // Adds a row, fills it and applies it. "Eva" becomes "Evi", which turns the first segment into
    // "Evi: Guten Tag"; the check reads the file, so the correction has been stored and not just
    // shown.
    test::kind<QPushButton>(sheet, "hinzufuegenKnopf")->click();
    sheet->zeile(0).falsch->setText(u"Eva"_s);
    sheet->zeile(0).richtig->setText(u"Evi"_s);
    test::kind<QPushButton>(sheet, "anwendenKnopf")->click();
    EXPECT_EQ(gespeichert().segments.front().text, u"Evi: Guten Tag"_s);
}

// Runs the deletion twice on one page: once cancelled, where the meeting must survive, and once
// confirmed, where it goes and the page reports it exactly once.
TEST_F(SessionDetailTest, DeleteAsksAndRemovesTheMeeting)
{
    SessionDetail& s = oeffne(meeting());
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    aktionen(s).loeschen();
    EXPECT_NE(sessions->session(meetingId), nullptr);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„\u2068Aufnahme "_s + meetingId + u"\u2069“ wird dauerhaft gelöscht – inkl. Audio und Transkript."_s);
    // Created after the cancelled attempt. The count of one therefore belongs to the confirmed
    // deletion alone.
    QSignalSpy weg(&s, &SessionDetail::geloescht);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    aktionen(s).loeschen();
    EXPECT_EQ(sessions->session(meetingId), nullptr);
    EXPECT_EQ(weg.count(), 1);
    notizen(s)->setPlainText(u"nach dem Löschen"_s); // stores nothing, raises nothing
    EXPECT_EQ(sessions->session(meetingId), nullptr);
}

// Typing in the notes stores each key and leaves the rest of the page as it
// was; a change made elsewhere (a sync, an analysis run) still reaches every part.
TEST_F(SessionDetailTest, TypingInTheNotesTouchesNoOtherPartAndChangesFromElsewhereStillShow)
{
    // Opens a meeting with an analysis so that every section has widgets which a needless refresh
    // could touch.
    SessionDetail& s = oeffne(analysiert());
    verarbeiten();
    QPlainTextEdit* feld = notizen(s);
    feld->setFocus();
    // A first word is typed and the layout given time to settle before anything is measured. What
    // happens once, on first use of the field, would otherwise be counted as a reaction to typing.
    QTest::keyClicks(feld, u"Geruest"_s);
    QTest::qWait(100); // the first layout settles
    verarbeiten();
    // Taken as pointers and compared after the typing. An equal list means the same widgets in the
    // same order, so no section was rebuilt, not even into one that looks alike.
    const QList<QWidget*> teile = s.findChildren<QWidget*>();

    // What the page does to its other parts while it follows a keystroke.
    struct Zaehler : QObject {
        SessionDetail* seite;
        QWidget* feld;
        QStringList ereignisse;
        // Installed on the application, it sees events before their receivers do. It returns false
        // each time, so it records and holds nothing back.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // Not the layout requests the growing text sends up its parents.
            static const QSet<QEvent::Type> umbau{QEvent::PaletteChange, QEvent::FontChange, QEvent::Show,
                                                  QEvent::Hide, QEvent::ChildAdded, QEvent::ChildRemoved,
                                                  QEvent::DeferredDelete};
            auto* w = qobject_cast<QWidget*>(o);
            // Counts widgets inside the page, apart from the notes field and what lies within it,
            // such as its viewport and scroll bars; those do change while text is typed.
            if (w && umbau.contains(e->type()) && seite->isAncestorOf(w) && w != feld && !feld->isAncestorOf(w))
                ereignisse << QString::fromLatin1(w->metaObject()->className()) + u' ' + QString::number(e->type());
            return false;
        }
    } zaehler;
    zaehler.seite = &s;
    zaehler.feld = feld;
    qApp->installEventFilter(&zaehler);
    // Puts the cursor behind the first letter: "G", then "xy", then "eruest" gives "Gxyeruest"
    // with the cursor at 3. A refresh that set the text again would throw the cursor back, which
    // typing at the end of the text might not reveal.
    feld->moveCursor(QTextCursor::Start);
    feld->moveCursor(QTextCursor::Right);
    QTest::keyClicks(feld, u"xy"_s);
    verarbeiten();
    // Removed as soon as the typing has been followed, so that the deliberate change below is not
    // recorded and the filter does not outlast its object.
    qApp->removeEventFilter(&zaehler);
    EXPECT_EQ(zaehler.ereignisse, QStringList()) << "the other parts were touched: " << zaehler.ereignisse.join(u',').toStdString();
    EXPECT_EQ(s.findChildren<QWidget*>(), teile) << "the same widgets";
    EXPECT_EQ(feld->toPlainText(), u"Gxyeruest"_s);
    EXPECT_EQ(feld->textCursor().position(), 3);
    EXPECT_EQ(gespeichert().notes, u"Gxyeruest"_s);

    // From elsewhere: title, notes and a new action item. The notes being
    // typed in keep the typing, its cursor and undo, and store it when left.
    Session anders = *sessions->session(meetingId);
    anders.title = u"Vom Sync"_s;
    anders.notes = u"Gxyeruest steht"_s;
    anders.analysis->todos.push_back({.id = QUuid::createUuid(), .aufgabe = u"Statik prüfen"_s});
    // Taken before the update, so exactly one more change is expected, namely the update itself.
    // Another one would mean that setting the widgets was mistaken for user input and written
    // back.
    const qint64 vorher = sessions->changeCounter();
    sessions->update(anders);
    verarbeiten();
    EXPECT_EQ(sessions->changeCounter(), vorher + 1) << "the refresh stores nothing back";
    EXPECT_EQ(titelFeld(s)->text(), u"Vom Sync"_s);
    EXPECT_EQ(feld->toPlainText(), u"Gxyeruest"_s);
    EXPECT_EQ(feld->textCursor().position(), 3);
    EXPECT_TRUE(feld->document()->isUndoAvailable());
    // The analysis started with two action items and the update appended a third. Its row must
    // show although the focus is in the notes, because just the field in use waits.
    ASSERT_EQ(editor(s)->todoRows().size(), 3);
    EXPECT_EQ(test::kind<WachsFeld>(editor(s)->todoRows()[2], "textFeld")->text(), u"Statik prüfen"_s);
    // Leaving the notes settles the conflict: the typed text is stored over the one that came from
    // elsewhere.
    titelFeld(s)->setFocus();
    verarbeiten();
    EXPECT_EQ(gespeichert().notes, u"Gxyeruest"_s);

    // Left alone, the notes show the next change from elsewhere.
    verarbeiten();
    // Copies the meeting afresh, since the typed notes have been stored in the meantime and the
    // older copy no longer matches the store.
    anders = *sessions->session(meetingId);
    anders.notes = u"Gxyeruest steht fest"_s;
    sessions->update(anders);
    verarbeiten();
    EXPECT_EQ(feld->toPlainText(), u"Gxyeruest steht fest"_s);
}

// A sync that adds, removes or ticks rows while the user types in the
// analysis: the field being typed in stays with its cursor and undo, and
// what is typed is stored to its own record when the analysis is left.
TEST_F(SessionDetailTest, ASyncThatChangesTheRowsKeepsTheFieldBeingTypedInOnItsRecord)
{
    // Looks the row up by the item's id, because the sync inserts an item at the front and the
    // positions no longer agree.
    const auto todoFeld = [](AnalysisEditor& e, const QUuid& id) -> WachsFeld* {
        for (TodoRow* r : e.todoRows())
            if (r->todoId() == id)
                return test::kind<WachsFeld>(r, "textFeld");
        return nullptr;
    };
    const auto todoText = [](const Analysis& a, const QUuid& id) {
        for (const Todo& t : a.todos)
            if (t.id == id)
                return t.aufgabe;
        // An item that is gone gives a text no case expects, so the comparison fails with a
        // readable value instead of reading past the list.
        return u"(fehlt)"_s;
    };
    struct Fall {
        const char* name;
        std::function<WachsFeld*(AnalysisEditor&, const Analysis&)> feld;
        // Gets the analysis as stored afterwards and the one from before the typing. The second
        // supplies the id under which the action item has to be found again after rows have moved.
        std::function<QString(const Analysis&, const Analysis&)> gespeichert; // stored, and as opened
        QString tippen;
    };
    const auto summary = [](AnalysisEditor& e, const Analysis&) { return e.findChild<WachsFeld*>(u"summaryFeld"_s); };
    const auto summaryText = [](const Analysis& a, const Analysis&) { return a.summary; };
    // The second case types nothing and just holds the focus. It checks that a field which was
    // merely visited has no undo step afterwards and that its text stays as it was.
    const std::vector<Fall> faelle = {
        {"summary", summary, summaryText, u" neu"_s},
        {"summary only passed through", summary, summaryText, {}},
        {"action item", [&](AnalysisEditor& e, const Analysis& vorher) { return todoFeld(e, vorher.todos[1].id); },
         [&](const Analysis& a, const Analysis& vorher) { return todoText(a, vorher.todos[1].id); }, u" neu"_s},
        {"decision", [](AnalysisEditor& e, const Analysis&) { return e.felder(AnalysisEditor::Liste::entscheidungen).value(0); },
         [](const Analysis& a, const Analysis&) { return a.entscheidungen.at(0); }, u" neu"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        SessionDetail& s = nochmalOeffnen(analysiert());
        verarbeiten();
        // A copy, not a reference: the store's analysis changes with each key, while this has to
        // stay the state the server still holds.
        const Analysis vorher = *sessions->session(meetingId)->analysis;
        WachsFeld* feld = f.feld(*editor(s), vorher);
        ASSERT_NE(feld, nullptr);
        // Becomes null when the field is deleted. The test can thus tell a field that survived
        // from one rebuilt in its place, without touching freed memory.
        const QPointer<WachsFeld> bleibt = feld;
        feld->setFocus();
        feld->moveCursor(QTextCursor::End);
        QTest::keyClicks(feld, f.tippen);
        const QString getippt = feld->toPlainText();
        verarbeiten();

        // The server's state: the typing not yet there, a new first action
        // item, the other one ticked, one more decision.
        Session vomServer = *sessions->session(meetingId);
        Analysis& a = *vomServer.analysis;
        a = vorher;
        a.todos.front().done = true;
        // Moves the item being typed in from index 1 to index 2. A page that stored by position
        // would now write the typing into the item which had been first.
        a.todos.insert(a.todos.begin(), Todo{.id = QUuid::createUuid(), .aufgabe = u"Vom Sync"_s});
        a.entscheidungen.push_back(u"Termin bleibt"_s);
        sessions->applyFromSync(vomServer);
        verarbeiten();
        QTest::qWait(0); // a rebuilt section goes on the next turn
        ASSERT_TRUE(bleibt && bleibt->isVisible() && feld->hasFocus()) << "the field being typed in is not rebuilt under the user";
        EXPECT_EQ(feld->toPlainText(), getippt);
        EXPECT_EQ(feld->textCursor().position(), getippt.size());
        // Undo must be on offer exactly where something was typed. Setting the text again would
        // clear the history in the typing cases, and could add a step in the one without.
        EXPECT_EQ(feld->document()->isUndoAvailable(), !f.tippen.isEmpty());

        titelFeld(s)->setFocus();
        QTest::qWait(20);
        verarbeiten();
        // Both sides must be there after leaving: the typed text in its own record, and the sync's
        // three items and two decisions. Writing back the whole analysis as the page knew it would
        // drop the added ones.
        const Analysis danach = *gespeichert().analysis;
        EXPECT_EQ(f.gespeichert(danach, vorher), getippt) << "stored to its own record";
        EXPECT_EQ(danach.todos.size(), 3u) << "the sync's rows stay";
        EXPECT_EQ(danach.entscheidungen.size(), 2u);
        EXPECT_EQ(editor(s)->todoRows().size(), 3) << "and show once the analysis is left";
        EXPECT_EQ(editor(s)->felder(AnalysisEditor::Liste::entscheidungen).size(), 2);
    }
}

// A sync that inserts or removes an entry before the one being typed in, from
// a server that lacks the typing: what is typed before the page follows and
// after it stays on its own entry, also where another entry has its text.
TEST_F(SessionDetailTest, TypingStaysOnItsListEntryWhenASyncMovesIt)
{
    using Texte = std::vector<QString>;
    // `zeile` counts in the list before the sync. `danach` is the whole list expected afterwards,
    // so typing that lands in a neighbouring entry shows up just as well as typing that is lost.
    struct Fall {
        const char* name;
        Texte vorher;
        qsizetype zeile; // typed in
        std::function<void(Texte&)> sync;
        Texte danach;
    };
    const auto davor = [](Texte& v) { v.insert(v.begin(), u"Vom Sync"_s); };
    const auto ersteWeg = [](Texte& v) { v.erase(v.begin()); };
    // In the first case "Termin" stands at index 1 and moves to 2 when an entry is put in front of
    // it. Its text grows in three steps, " a", "b" and "c", and must end as "Termin abc" there.
    // The cases with "Offen" twice show that the text alone cannot find the entry: the second one
    // is being typed in, so the typing must go to that one and leave the other as it is.
    const Fall faelle[] = {
        {"an entry inserted before", {u"Muster B"_s, u"Termin"_s}, 1, davor, {u"Vom Sync"_s, u"Muster B"_s, u"Termin abc"_s}},
        {"an entry removed before", {u"Muster B"_s, u"Termin"_s}, 1, ersteWeg, {u"Termin abc"_s}},
        {"one text twice, an entry inserted before", {u"Offen"_s, u"Offen"_s}, 1, davor,
         {u"Vom Sync"_s, u"Offen"_s, u"Offen abc"_s}},
        {"one text twice, the other removed", {u"Offen"_s, u"Termin"_s, u"Offen"_s}, 2, ersteWeg, {u"Termin"_s, u"Offen abc"_s}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Session m = analysiert();
        m.analysis->entscheidungen = f.vorher;
        SessionDetail& s = nochmalOeffnen(m);
        verarbeiten();
        const Analysis vorher = *sessions->session(meetingId)->analysis;
        WachsFeld* feld = editor(s)->felder(Liste::entscheidungen).value(f.zeile);
        ASSERT_NE(feld, nullptr);
        feld->setFocus();
        feld->moveCursor(QTextCursor::End);
        // Stored before the sync arrives, and the sync's list does not contain it. The page
        // therefore has to match its entry with one that still has the old text.
        QTest::keyClicks(feld, u" a"_s);
        verarbeiten();

        syncBringt(vorher, [&](Analysis& a) { f.sync(a.entscheidungen); });
        // The store has the new list by now while the page still shows the old rows. This key
        // falls into that gap, where the row number on the page and the index in the store differ.
        QTest::keyClicks(feld, u"b"_s); // before the page follows the sync
        verarbeiten();
        QTest::keyClicks(feld, u"c"_s);
        verarbeiten();
        // Checked in the live store while the field still has the focus, and again from the file
        // after leaving it, because leaving rebuilds the rows and could store once more.
        EXPECT_EQ(gespeicherteEntscheidungen(), f.danach) << "while typing";
        titelFeld(s)->setFocus();
        QTest::qWait(20);
        verarbeiten();
        EXPECT_EQ(gespeichert().analysis->entscheidungen, f.danach) << "once left";
        EXPECT_EQ(editor(s)->felder(Liste::entscheidungen).size(), qsizetype(f.danach.size()));
        // The note about text that was not kept must stay hidden, since in these cases the entry
        // still exists and took the typing.
        EXPECT_TRUE(editor(s)->verloren(Liste::entscheidungen)->isHidden());
    }
}

// A sync that deletes the entry being typed in: no other entry takes the
// typing, and what was typed is named until the next change typed into the list.
TEST_F(SessionDetailTest, AListEntryDeletedWhileTypedInNamesWhatWasNotKept)
{
    // Deletes the first and then the second of two entries, so that the typed-in entry has its
    // remaining neighbour once after it and once before it.
    for (const std::size_t zeile : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(zeile);
        Session m = analysiert();
        m.analysis->entscheidungen = {u"Muster B"_s, u"Termin"_s};
        SessionDetail& s = nochmalOeffnen(m);
        verarbeiten();
        const Analysis vorher = *sessions->session(meetingId)->analysis;
        // With two entries, 1 - zeile is the other one. It is what the list must hold from here
        // on, with no typed letters in it.
        const std::vector<QString> andere{vorher.entscheidungen[1 - zeile]};
        WachsFeld* feld = editor(s)->felder(Liste::entscheidungen)[qsizetype(zeile)];
        feld->setFocus();
        feld->moveCursor(QTextCursor::End);
        QTest::keyClicks(feld, u" x"_s);
        verarbeiten();

        syncBringt(vorher, [&](Analysis& a) { a.entscheidungen.erase(a.entscheidungen.begin() + qsizetype(zeile)); });
        verarbeiten();
        // isVisibleTo() asks whether the label would show whenever the page does, so a label that
        // is merely scrolled out or covered counts as visible. The text has to quote the whole
        // typed entry and say that it was not stored.
        const auto genannt = [&](const QString& getippt) {
            const QLabel* verloren = editor(s)->verloren(Liste::entscheidungen);
            return verloren->isVisibleTo(&s) && verloren->text().contains(u"„"_s + getippt + u"“"_s)
                   && verloren->text().contains(u"nicht gespeichert"_s);
        };
        EXPECT_TRUE(genannt(vorher.entscheidungen[zeile] + u" x"_s));
        // The entry is gone but its field is still there. Further typing is added to the note,
        // from "… x" to "… xy", and must not reach the store.
        QTest::keyClicks(feld, u"y"_s);
        verarbeiten();
        EXPECT_TRUE(genannt(vorher.entscheidungen[zeile] + u" xy"_s)) << "typing on names it all";
        EXPECT_EQ(gespeicherteEntscheidungen(), andere) << "no other entry takes the typing";
        // The row stays as long as the user is in it, although its entry no longer exists. It is
        // removed once the focus has gone, and the note has to outlast it.
        ASSERT_TRUE(feld->hasFocus()) << "the field is not taken away under the user";

        titelFeld(s)->setFocus();
        QTest::qWait(20);
        verarbeiten();
        EXPECT_EQ(gespeichert().analysis->entscheidungen, andere);
        ASSERT_EQ(editor(s)->felder(Liste::entscheidungen).size(), 1);
        EXPECT_TRUE(genannt(vorher.entscheidungen[zeile] + u" xy"_s)) << "still named once the row has gone";

        // Typing into the entry that remains is an edit that can be stored, and that takes the old
        // note away.
        WachsFeld* bleibt = editor(s)->felder(Liste::entscheidungen)[0];
        bleibt->setFocus();
        QTest::keyClicks(bleibt, u"!"_s);
        EXPECT_TRUE(editor(s)->verloren(Liste::entscheidungen)->isHidden());
    }

    // The meeting itself gone: told at the field, as every write to it is.
    sessions->remove(*sessions->session(meetingId));
    // Goes on with the page of the last case, which still shows one entry. With the meeting
    // removed, a key in the field and a click on the delete button are two separate ways of
    // writing, and each has to report on its own.
    for (QWidget* teil : {static_cast<QWidget*>(editor(*seite)->felder(Liste::entscheidungen)[0]),
                          editor(*seite)->loeschKnoepfe(Liste::entscheidungen)[0]}) {
        // Hides the tooltip of the step before, so that the check below sees the message of this
        // step and not one left over.
        QToolTip::hideText();
        if (auto* feld = qobject_cast<WachsFeld*>(teil))
            QTest::keyClicks(feld, u"?"_s);
        else
            static_cast<QToolButton*>(teil)->click();
        EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(u"Nicht gespeichert"_s)) << QToolTip::text().toStdString();
        // The note on the list speaks of a single deleted entry. When the meeting itself is gone
        // the message comes as a tooltip at the widget instead, and the note stays hidden.
        EXPECT_TRUE(editor(*seite)->verloren(Liste::entscheidungen)->isHidden());
    }
}

// The same for an action item: its row follows it by id, and what was typed
// into it after a sync deleted it is named.
TEST_F(SessionDetailTest, AnActionItemDeletedWhileTypedInNamesWhatWasNotKept)
{
    SessionDetail& s = nochmalOeffnen(analysiert());
    verarbeiten();
    const Analysis vorher = *sessions->session(meetingId)->analysis;
    WachsFeld* feld = test::kind<WachsFeld>(editor(s)->todoRows()[1], "textFeld");
    feld->setFocus();
    feld->moveCursor(QTextCursor::End);
    QTest::keyClicks(feld, u" x"_s);
    verarbeiten();

    // Removes the last of the two items, which is the one being typed in. The server's list is
    // made from the state before the typing, so it never held the " x".
    syncBringt(vorher, [](Analysis& a) { a.todos.pop_back(); });
    verarbeiten();
    const auto genannt = [&](const QString& getippt) {
        const QLabel* verloren = editor(s)->todoVerloren();
        return verloren->isVisibleTo(&s) && verloren->text().contains(u"„"_s + getippt + u"“"_s);
    };
    EXPECT_TRUE(genannt(u"Gerüst bestellen x"_s));
    // The note is checked without letting the page follow the store first: the key itself has to
    // update the text.
    QTest::keyClicks(feld, u"y"_s);
    EXPECT_TRUE(genannt(u"Gerüst bestellen xy"_s)) << "typing on names it all";
    titelFeld(s)->setFocus();
    QTest::qWait(20);
    verarbeiten();
    ASSERT_EQ(editor(s)->todoRows().size(), 1);
    EXPECT_TRUE(genannt(u"Gerüst bestellen xy"_s)) << "still named once the row has gone";
    // Compares the complete item and not just the number, so the surviving item must be unchanged
    // in each of its compared fields.
    EXPECT_EQ(gespeichert().analysis->todos, std::vector<Todo>{vorher.todos[0]});

    WachsFeld* bleibt = test::kind<WachsFeld>(editor(s)->todoRows()[0], "textFeld");
    bleibt->setFocus();
    QTest::keyClicks(bleibt, u"!"_s);
    EXPECT_TRUE(editor(s)->todoVerloren()->isHidden());
}

// While the user types elsewhere in the analysis the rows wait; a sync that
// moves the entries leaves each row's delete button and person hint on its own.
TEST_F(SessionDetailTest, ADeleteButtonAndPersonHintActOnTheirEntryAfterASyncMovedIt)
{
    using Texte = std::vector<QString>;
    // Gives one participant a matching person. The hint beside "Eva Roth" then has a text while
    // "Gast" has none, which shows whose hint a row carries.
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva Roth"_s;
    personen->setPersonen({eva});
    struct Fall {
        const char* name;
        Texte vorher;
        std::function<void(Texte&)> sync;
        qsizetype zeile; // deleted
        QString hinweis; // beside it
        Texte danach;
    };
    // In the first case the store holds Gast, Jan, Eva Roth after the reversal while row 0 still
    // shows Eva Roth; deleting must leave Gast and Jan, where going by index would remove Gast. In
    // the second, Jan comes in front, and row 2 still shows the second Gast, now at index 3.
    // Deleting by index would take Eva Roth.
    const Fall faelle[] = {
        {"reordered", {u"Eva Roth"_s, u"Jan"_s, u"Gast"_s}, [](Texte& v) { std::ranges::reverse(v); }, 0, u"Person: Eva Roth"_s,
         {u"Gast"_s, u"Jan"_s}},
        {"one text twice, an entry inserted before", {u"Gast"_s, u"Eva Roth"_s, u"Gast"_s},
         [](Texte& v) { v.insert(v.begin(), u"Jan"_s); }, 2, QString(), {u"Jan"_s, u"Gast"_s, u"Eva Roth"_s}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Session m = analysiert();
        m.analysis->teilnehmer = f.vorher;
        SessionDetail& s = nochmalOeffnen(m);
        verarbeiten();
        WachsFeld* summary = test::kind<WachsFeld>(editor(s), "summaryFeld");
        // Keeps the user inside the analysis, which is what makes the rows wait. Without the focus
        // here the page would rebuild them, and row and index would agree again.
        summary->setFocus();
        QTest::keyClicks(summary, u"!"_s);
        verarbeiten();

        // Builds on the analysis with the "!" already in it, so the one difference the page has to
        // cope with is the order of the participants.
        syncBringt(*sessions->session(meetingId)->analysis, [&](Analysis& a) { f.sync(a.teilnehmer); });
        verarbeiten();
        ASSERT_EQ(editor(s)->felder(Liste::teilnehmer)[f.zeile]->text(), f.vorher[std::size_t(f.zeile)]) << "the rows wait";
        PersonHinweisButton* hinweis = editor(s)->personHinweise(Liste::teilnehmer)[f.zeile];
        // A hidden hint counts as an empty text, whatever its tooltip may still hold from an
        // earlier state.
        EXPECT_EQ(hinweis->isHidden() ? QString() : hinweis->toolTip(), f.hinweis);
        static_cast<QToolButton*>(editor(s)->loeschKnoepfe(Liste::teilnehmer)[f.zeile])->click();
        verarbeiten();
        EXPECT_EQ(gespeichert().analysis->teilnehmer, f.danach);
    }
}

// ---- pipeline card ----

TEST_F(SessionDetailTest, PipelineStatesFollowAudioSegmentsControllerAndAI)
{
    // Feeds the card directly, without page or meeting. Fields left out of a `stand` keep their
    // defaults, so a case names just what sets it apart; AI counts as switched on unless a case
    // turns it off.
    struct Fall {
        const char* name;
        FlowCard::Stand stand;
        State aufnahme, transkript, ki;
        QString primaer; // empty: no button
        bool hinweis;
    };
    // Shows how the steps depend on each other. Separate tracks without the mixed file are enough
    // to offer transcription, yet leave the recording step waiting. Segments count as proof of a
    // recording, so that step is done even without audio. A run in progress takes the main button
    // away, and a missing model replaces it with the hint.
    const std::vector<Fall> faelle{
        {"Audio, keine Segmente", {.hatAudio = true, .llmKonfiguriert = true}, State::done, State::ready, State::waiting,
         u"Transkribieren"_s, false},
        {"nur Spuren", {.hatSpuren = true, .llmKonfiguriert = true}, State::waiting, State::ready, State::waiting,
         u"Transkribieren"_s, false},
        {"nichts", {.llmKonfiguriert = true}, State::waiting, State::waiting, State::waiting, QString(), false},
        {"Start gescheitert", {.status = SessionStatus::error, .llmKonfiguriert = true}, State::waiting, State::waiting,
         State::waiting, QString(), false},
        {"transkribiert", {.hatSegmente = true, .status = SessionStatus::transcribed, .llmKonfiguriert = true},
         State::done, State::done, State::ready, u"KI-Auswertung starten"_s, false},
        {"ohne LLM", {.hatSegmente = true, .status = SessionStatus::transcribed}, State::done, State::done, State::ready,
         QString(), true},
        {"analysiert", {.hatSegmente = true, .status = SessionStatus::analyzed, .hatAnalyse = true, .llmKonfiguriert = true},
         State::done, State::done, State::done, QString(), false},
        {"Controller beschäftigt", {.hatAudio = true, .busy = true, .controllerStatus = u"Transkribiere …"_s, .llmKonfiguriert = true},
         State::done, State::running, State::waiting, QString(), false},
        {"Lauf auf dieser Seite", {.hatSegmente = true, .status = SessionStatus::analyzed, .hatAnalyse = true, .analyzing = true,
                                   .llmKonfiguriert = true},
         State::done, State::done, State::running, QString(), false},
    };
    // One card goes through all the cases, so each state must also undo what the one before it
    // showed, such as a button text or the hint.
    FlowCard card;
    for (const Fall& f : faelle) {
        card.zeigen(f.stand);
        EXPECT_EQ(test::kind<StepTile>(card, "aufnahmeTile")->state(), f.aufnahme) << f.name;
        EXPECT_EQ(test::kind<StepTile>(card, "transcriptTile")->state(), f.transkript) << f.name;
        EXPECT_EQ(test::kind<StepTile>(card, "analyzeTile")->state(), f.ki) << f.name;
        EXPECT_EQ(test::kind<QPushButton>(card, "primaerKnopf")->isHidden() ? QString() : test::kind<QPushButton>(card, "primaerKnopf")->text(), f.primaer) << f.name;
        EXPECT_EQ(!test::kind<QLabel>(card, "hinweis")->isHidden(), f.hinweis) << f.name;
    }
    // Without the audio file the transcript tile has no action; without an LLM the AI tile neither.
    card.zeigen({.hatSegmente = true, .status = SessionStatus::transcribed});
    EXPECT_FALSE(test::kind<StepTile>(card, "transcriptTile")->klickbar());
    EXPECT_EQ(test::kind<StepTile>(card, "transcriptTile")->zeile(), QString());
    EXPECT_FALSE(test::kind<StepTile>(card, "analyzeTile")->klickbar());
    card.zeigen({.hatAudio = true, .hatSegmente = true, .status = SessionStatus::analyzed, .hatAnalyse = true,
                 .llmKonfiguriert = true});
    // A step that is done and can be repeated offers this by its caption; above, the same
    // transcript step without an audio file had an empty one.
    EXPECT_EQ(test::kind<StepTile>(card, "transcriptTile")->zeile(), u"erneut"_s);
    EXPECT_EQ(test::kind<StepTile>(card, "analyzeTile")->zeile(), u"erneut"_s);
    // AI switched off: the row ends with the transcript tile.
    card.zeigen({.hatSegmente = true, .status = SessionStatus::transcribed, .kiAktiv = false, .llmKonfiguriert = true});
    EXPECT_TRUE(test::kind<StepTile>(card, "analyzeTile")->isHidden());
    EXPECT_TRUE(test::kind<QPushButton>(card, "primaerKnopf")->isHidden());
    // The status line: an error, or a dictation hint of the controller.
    card.zeigen({.hatSpuren = true, .status = SessionStatus::error, .controllerStatus = u"Mischen fehlgeschlagen"_s});
    // With tracks present, the meeting may fail at a later stage, and the controller's own message
    // is shown.
    EXPECT_FALSE(test::kind<QLabel>(card, "statuszeile")->isHidden());
    EXPECT_EQ(test::kind<QLabel>(card, "statuszeile")->text(), u"Mischen fehlgeschlagen"_s);
    // A start that failed before any sound says so, whatever the controller does now.
    card.zeigen({.status = SessionStatus::error, .controllerStatus = u"Bereit"_s});
    EXPECT_FALSE(test::kind<QLabel>(card, "statuszeile")->isHidden());
    EXPECT_EQ(test::kind<QLabel>(card, "statuszeile")->text(),
              u"Die Aufnahme ist nicht gestartet; es wurde kein Ton gespeichert."_s);
    // The hint is spelt in capitals here and must be shown all the same. "Bereit" on an equally
    // recorded meeting must not open the line, as it tells the user nothing about this meeting.
    card.zeigen({.status = SessionStatus::recorded, .controllerStatus = u"Das DIKTAT ist ausgeschaltet"_s});
    EXPECT_FALSE(test::kind<QLabel>(card, "statuszeile")->isHidden());
    card.zeigen({.status = SessionStatus::recorded, .controllerStatus = u"Bereit"_s});
    EXPECT_TRUE(test::kind<QLabel>(card, "statuszeile")->isHidden());
}

TEST_F(SessionDetailTest, AStartThatFailedBeforeAnySoundOffersNoTranscription)
{
    Session s = meeting(SessionStatus::error);
    s.segments.clear();
    // These look the widget up through the page pointer at each call. The page is replaced in the
    // middle of the test, and a pointer kept from the first page would then refer to a deleted
    // widget.
    auto primaer = [&] { return test::kind<QPushButton>(flowCard(*seite), "primaerKnopf"); };
    auto statuszeile = [&] { return test::kind<QLabel>(flowCard(*seite), "statuszeile"); };
    oeffne(s);
    verarbeiten();
    EXPECT_TRUE(primaer()->isHidden());
    EXPECT_EQ(test::kind<StepTile>(flowCard(*seite), "transcriptTile")->state(), State::waiting);
    EXPECT_FALSE(statuszeile()->isHidden());
    EXPECT_EQ(statuszeile()->text(), u"Die Aufnahme ist nicht gestartet; es wurde kein Ton gespeichert."_s);

    // A track left by a run that broke off later can still be mixed and transcribed.
    ASSERT_TRUE(QDir().mkpath(RecordingController::meetingFolder(meetingId)));
    // An empty file will do: what counts for offering the step is that a track exists. Its
    // contents would matter just when it is mixed.
    QFile spur(RecordingController::meetingFolder(meetingId) + u"/system.caf"_s);
    ASSERT_TRUE(spur.open(QIODevice::WriteOnly));
    spur.close();
    // Builds the page directly and not through oeffne(), because the meeting is already in the
    // store and would be added a second time.
    seite = std::make_unique<SessionDetail>(s, *sessions, *projects, *personen, *controller);
    seite->show();
    verarbeiten();
    EXPECT_FALSE(primaer()->isHidden());
    EXPECT_EQ(primaer()->text(), u"Transkribieren"_s);
    EXPECT_NE(statuszeile()->text(), u"Die Aufnahme ist nicht gestartet; es wurde kein Ton gespeichert."_s);
}

// A tile without an action is drawn without an action word; neither a
// click, a key nor a programmatic press may start its step all the same.
TEST_F(SessionDetailTest, TilesWithoutAnActionTakeNoClickKeyOrPress)
{
    FlowCard card;
    card.resize(600, 300);
    card.show();
    QSignalSpy transkribieren(&card, &FlowCard::transkribieren);
    QSignalSpy analysieren(&card, &FlowCard::analysieren);
    // Tries each route by which a button can fire: mouse, space, Return, click() and
    // animateClick(). The last one releases the button after a short delay, so the wait is needed
    // for a late signal to be counted in the right case.
    const auto druecken = [](StepTile* tile) {
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_Space);
        QTest::keyClick(tile, Qt::Key_Return);
        tile->click();
        tile->animateClick();
        QTest::qWait(200);
    };
    struct Fall {
        const char* name;
        FlowCard::Stand stand;
    };
    const Fall faelle[] = {
        {"no audio file, no provider", {.hatSegmente = true, .status = SessionStatus::analyzed, .hatAnalyse = true}},
        {"no audio, no segments", {.hatSpuren = true, .llmKonfiguriert = true}},
        {"audio without segments: the AI step waits", {.hatAudio = true, .hatSegmente = false, .kiAktiv = true, .llmKonfiguriert = true}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        card.zeigen(f.stand);
        for (const char* name : {"aufnahmeTile", "transcriptTile", "analyzeTile"}) {
            StepTile* tile = test::kind<StepTile>(card, name);
            // A tile that has an action in this case is skipped, for example the transcript tile
            // when there is audio. The signal counts below can thus stay at zero over the whole
            // table.
            if (tile->klickbar())
                continue;
            EXPECT_FALSE(tile->isEnabled()) << name;
            druecken(tile);
        }
        EXPECT_EQ(transkribieren.count(), 0);
        EXPECT_EQ(analysieren.count(), 0);
    }
    // With the audio file and a provider both tiles act, once per click.
    card.zeigen({.hatAudio = true, .hatSegmente = true, .status = SessionStatus::transcribed, .llmKonfiguriert = true});
    // The counter-check: with audio, segments and a provider the same tiles do fire, so the zeros
    // above do not come from signals that were never connected.
    QTest::mouseClick(test::kind<StepTile>(card, "transcriptTile"), Qt::LeftButton);
    QTest::mouseClick(test::kind<StepTile>(card, "analyzeTile"), Qt::LeftButton);
    EXPECT_EQ(transkribieren.count(), 1);
    EXPECT_EQ(analysieren.count(), 1);
    // While a step runs the tiles with an action take nothing either.
    card.zeigen({.hatAudio = true, .hatSegmente = true, .status = SessionStatus::transcribed, .analyzing = true,
                 .llmKonfiguriert = true});
    // Here both steps would have an action, but one is running. The count stays at the one from
    // the earlier click.
    druecken(test::kind<StepTile>(card, "transcriptTile"));
    EXPECT_EQ(transkribieren.count(), 1);
}

// A failed re-transcription of an analysed meeting leaves everything the
// meeting holds in view, here and in the file a peer receives; the step
// names its failure. A meeting without audio offers no re-transcription.
TEST_F(SessionDetailTest, AFailedRetranscriptionKeepsTheAnalysisInView)
{
    SessionDetail& s = oeffne(analysiert());
    verarbeiten();
    ASSERT_FALSE(editor(s)->isHidden());
    StepTile* tile = test::kind<StepTile>(flowCard(s), "transcriptTile");
    EXPECT_FALSE(tile->klickbar()) << "no audio file";
    // Clicks the tile although it has no action. Neither the controller nor the stored status may
    // change because of it.
    QTest::mouseClick(tile, Qt::LeftButton);
    verarbeiten();
    EXPECT_FALSE(controller->busy());
    EXPECT_EQ(gespeichert().status, SessionStatus::analyzed);

    // An audio file no engine can read: the run fails.
    ASSERT_TRUE(QDir().mkpath(RecordingController::meetingFolder(meetingId)));
    // The file exists, which makes the step available, but its contents are no audio, so the run
    // fails on its own without a special switch in the code.
    QFile wav(RecordingController::meetingFolder(meetingId) + u"/audio.wav"_s);
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write("kein Ton");
    wav.close();
    // Opened again after the file was written, so that the page starts from a folder with audio.
    // Tile pointers of the first page end with it, which is why the tile is looked up again below.
    seite = std::make_unique<SessionDetail>(*sessions->session(meetingId), *sessions, *projects, *personen, *controller);
    seite->resize(900, 1400);
    seite->show();
    verarbeiten();
    tile = test::kind<StepTile>(flowCard(*seite), "transcriptTile");
    ASSERT_TRUE(tile->klickbar());
    QTest::mouseClick(tile, Qt::LeftButton);
    // Waits for the controller and not for a label, since it is the controller that runs the
    // transcription. The long limit leaves room for slow machines and ends early when the run is
    // over.
    ASSERT_TRUE(test::warteBis([&] { return !controller->busy(); }, 30000));
    verarbeiten();

    const Session g = gespeichert();
    // The failure must not be written into the status, as this is the value that goes to other
    // devices and decides there whether the analysis is shown. It appears on the step card
    // instead.
    EXPECT_EQ(g.status, SessionStatus::analyzed) << "the status that syncs still shows the analysis";
    ASSERT_TRUE(g.analysis);
    EXPECT_EQ(g.analysis->todos.size(), 2u);
    EXPECT_FALSE(editor(*seite)->isHidden());
    EXPECT_FALSE(aktionsZeile(*seite)->isHidden());
    EXPECT_EQ(badge(*seite)->status(), SessionStatus::analyzed);
    QLabel* zeile = test::kind<QLabel>(flowCard(*seite), "statuszeile");
    EXPECT_FALSE(zeile->isHidden());
    EXPECT_TRUE(zeile->text().startsWith(u"Transkription fehlgeschlagen: "_s)) << zeile->text().toStdString();
    EXPECT_EQ(test::kind<StepTile>(flowCard(*seite), "analyzeTile")->state(), State::done);

    // Taken just when an album is set up in the environment; the checks above do not depend on it.
    if (auto album = test::Fotoalbum::ausUmgebung(u"meeting-neutranskription-gescheitert"_s)) {
        album->inGroessen(*seite, u"de"_s);
        // Declared before the English page, so it is in force when the page builds its texts and
        // ends after the page has been destroyed.
        const test::Englisch englisch;
        SessionDetail en(*sessions->session(meetingId), *sessions, *projects, *personen, *controller);
        en.show();
        album->inGroessen(en, u"en"_s);
    }
}

// A failed re-analysis leaves the analysis the meeting holds in view; the
// page names the failure below the card.
TEST_F(SessionDetailTest, AFailedReanalysisKeepsTheAnalysisInView)
{
    // The answer is queued before the click, and the server answers this run with status 500.
    server->antworten({test::LLMTestServer::fehler(500)});
    SessionDetail& s = oeffne(analysiert());
    verarbeiten();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm); // replacing an analysis may be asked about
    test::kind<StepTile>(flowCard(s), "analyzeTile")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    verarbeiten();
    EXPECT_EQ(gespeichert().status, SessionStatus::analyzed);
    ASSERT_TRUE(gespeichert().analysis);
    // The old summary and both items must be the ones from before. A run that cleared the analysis
    // at its start would have nothing left to show after the failure.
    EXPECT_EQ(gespeichert().analysis->summary, u"Fassade und Termine besprochen."_s);
    EXPECT_EQ(gespeichert().analysis->todos.size(), 2u);
    EXPECT_FALSE(editor(s)->isHidden());
    EXPECT_FALSE(aktionsZeile(s)->isHidden());
    // The reason stands in the page's own error line, unlike a failed transcription, which is
    // named in the step card's status line.
    EXPECT_FALSE(fehlerLabel(s)->isHidden());
    EXPECT_TRUE(fehlerLabel(s)->text().startsWith(u"Auswertung fehlgeschlagen: "_s)) << fehlerLabel(s)->text().toStdString();
    EXPECT_EQ(test::kind<StepTile>(flowCard(s), "analyzeTile")->state(), State::done);
}

// A meeting an older version stored as failed beside its analysis opens
// with the analysis in view, read from the file as that version wrote it.
TEST_F(SessionDetailTest, AMeetingStoredAsFailedByAnOlderVersionShowsItsAnalysis)
{
    sessions->add(analysiert());
    sessions->flush();
    // The store is closed before its file is edited. A store still open could write its own state
    // over the change, and the new one below has to read the file from scratch.
    sessions.reset();
    QFile datei(Paths::stateFile());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QByteArray bytes = datei.readAll();
    datei.close();
    // Makes sure that the text to replace occurs exactly once, so the edit hits this meeting's
    // status and nothing else. It also fails clearly if the way the file is written changes,
    // instead of leaving the file as it was.
    ASSERT_EQ(bytes.count(R"("status":"analyzed")"), 1);
    bytes.replace(R"("status":"analyzed")", R"("status":"error")");
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(datei.write(bytes), bytes.size());
    datei.close();

    sessions = std::make_unique<SessionStore>();
    ASSERT_NE(sessions->session(meetingId), nullptr);
    // Uses the meeting as the new store loaded it. oeffne() would add one from memory and pass by
    // the loading that is tested here.
    seite = std::make_unique<SessionDetail>(*sessions->session(meetingId), *sessions, *projects, *personen, *controller);
    seite->resize(900, 1400);
    seite->show();
    verarbeiten();
    EXPECT_FALSE(editor(*seite)->isHidden());
    EXPECT_FALSE(aktionsZeile(*seite)->isHidden());
    EXPECT_EQ(badge(*seite)->status(), SessionStatus::analyzed);
    EXPECT_EQ(test::kind<StepTile>(flowCard(*seite), "analyzeTile")->state(), State::done);
    EXPECT_EQ(test::kind<StepTile>(flowCard(*seite), "transcriptTile")->state(), State::done);
}

// ---- AI analysis run ----

TEST_F(SessionDetailTest, AnalysisRunShowsProgressStoresResultAndTakesTitle)
{
    // Follows a run from the main button to the stored result: the card shows it running, the
    // analysis, status and title arrive in the file, and the request body holds the transcript in
    // the expected form.
    server->antworten({test::LLMTestServer::openAI(analyseAntwort(), {.pauseMs = 20})});
    SessionDetail& s = oeffne(meeting());
    test::kind<QPushButton>(flowCard(s), "primaerKnopf")->click();
    // Checked straight after the click with no turn of the event loop in between. The run must be
    // marked at once, or a second click could start another.
    EXPECT_TRUE(aktionen(s).analyzing());
    EXPECT_EQ(test::kind<StepTile>(flowCard(s), "analyzeTile")->state(), State::running);
    EXPECT_EQ(test::kind<StepTile>(flowCard(s), "analyzeTile")->zeile(), u"KI-Auswertung läuft …"_s);
    EXPECT_TRUE(test::kind<QPushButton>(flowCard(s), "primaerKnopf")->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));

    const Session g = gespeichert();
    EXPECT_EQ(g.status, SessionStatus::analyzed);
    ASSERT_TRUE(g.analysis);
    EXPECT_EQ(g.analysis->todos.size(), 2u);
    // The meeting still had the default title, so the title from the answer replaces it. The next
    // test has a title set by the user, and there it stays.
    EXPECT_EQ(g.title, u"Baubesprechung Nord"_s);
    EXPECT_TRUE(g.syncDirty);
    EXPECT_FALSE(aktionen(s).errorText());
    verarbeiten();
    EXPECT_FALSE(editor(s)->isHidden());
    // The transcript lines: minutes not capped, fraction dropped, no brackets.
    const QByteArray body = server->anfragen().back().body;
    EXPECT_TRUE(body.contains("00:05 Eva: Guten Tag\\n62:05 Jan: Tschüss")) << body.constData();
}

// Follows a failure and then a success on one page. The failed run leaves status and analysis as
// they were and the step ready to be tried again.
TEST_F(SessionDetailTest, FailedRunShowsTheReasonAndKeepsTheMeeting)
{
    server->antworten({test::LLMTestServer::fehler(500)});
    Session m = meeting();
    m.title = u"Jour fixe"_s;
    SessionDetail& s = oeffne(m);
    aktionen(s).runAnalyze();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    ASSERT_TRUE(aktionen(s).errorText());
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Auswertung fehlgeschlagen: "_s)) << aktionen(s).errorText()->toStdString();
    EXPECT_FALSE(fehlerLabel(s)->isHidden());
    EXPECT_EQ(fehlerLabel(s)->text(), *aktionen(s).errorText());
    const Session g = gespeichert();
    EXPECT_EQ(g.status, SessionStatus::transcribed);
    EXPECT_FALSE(g.analysis);
    EXPECT_EQ(test::kind<StepTile>(flowCard(s), "analyzeTile")->state(), State::ready);

    // The next run clears the line when it starts, and a good answer keeps a title the user set.
    server->antworten({test::LLMTestServer::openAI(analyseAntwort())});
    // The error line goes when the run starts and not when it ends; it is checked before any event
    // is handled, so an old reason does not stand beside a running step.
    aktionen(s).runAnalyze();
    EXPECT_FALSE(aktionen(s).errorText());
    EXPECT_TRUE(fehlerLabel(s)->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    EXPECT_EQ(gespeichert().title, u"Jour fixe"_s);
}

// The first bytes are held back for 1500 ms. Both the start and the typing have to work within
// that time, which they could not if the request were waited for on this thread.
TEST_F(SessionDetailTest, PageStaysResponsiveWhileTheAnswerIsSlow)
{
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(analyseAntwort());
    langsam.ersteVerzoegerungMs = 1500;
    server->antworten({langsam});
    SessionDetail& s = oeffne(meeting());
    QElapsedTimer uhr;
    uhr.start();
    aktionen(s).runAnalyze();
    // The limit lies well under the server's delay, so a start that waited for the answer could
    // not stay below it.
    EXPECT_LT(uhr.elapsed(), 500); // the click returns at once

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // More than 15 ticks of 20 ms take a good 300 ms. That proves the loop is turning and still
    // ends long before the answer, so the run must be active on the next line.
    EXPECT_TRUE(test::warteBis([&] { return ticks > 15; }, 3000)) << "the event loop kept turning";
    EXPECT_TRUE(aktionen(s).analyzing());
    QTest::keyClicks(notizen(s), u"mitten drin"_s);
    EXPECT_EQ(gespeichert().notes, u"mitten drin"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    const Session g = gespeichert();
    // Notes typed during the run survive it. Writing back the copy of the meeting made at the
    // start would have emptied them.
    EXPECT_EQ(g.notes, u"mitten drin"_s); // the answer is written into the meeting as it is then
    EXPECT_EQ(g.status, SessionStatus::analyzed);
}

// A meeting the store cannot write (an unwritable value came by the sync)
// refuses the answer and the typing: both are named, nothing claims success.
TEST_F(SessionDetailTest, AnAnswerOrTypingTheStoreRefusesIsNamed)
{
    // The delay gives time to make the meeting unwritable between the start of the run and its
    // answer.
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(analyseAntwort());
    langsam.ersteVerzoegerungMs = 200;
    server->antworten({langsam});
    SessionDetail& s = oeffne(meeting());
    aktionen(s).runAnalyze();
    Session unschreibbar = *sessions->session(meetingId);
    // JSON has no way to write a NaN, so a meeting with this duration cannot be stored. It
    // replaces the good meeting while the run is under way.
    unschreibbar.duration = std::numeric_limits<double>::quiet_NaN();
    sessions->applyFromSync(unschreibbar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    ASSERT_TRUE(aktionen(s).errorText());
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Auswertung fehlgeschlagen: Nicht gespeichert — "_s))
        << aktionen(s).errorText()->toStdString();
    // Looks at the live store: a refused answer must not stay in memory either, or the page would
    // show an analysis that is gone after a restart.
    EXPECT_FALSE(sessions->session(meetingId)->analysis);

    QApplication::setActiveWindow(&s);
    notizen(s)->setFocus();
    // Clears an earlier tooltip, so that the visible one below belongs to this key press.
    QToolTip::hideText();
    QTest::keyClicks(notizen(s), u"x"_s);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(u"Nicht gespeichert — "_s)) << QToolTip::text().toStdString();
}

TEST_F(SessionDetailTest, AnswerForADeletedMeetingIsDropped)
{
    // The answer is late enough to arrive after the page has been destroyed and the meeting
    // removed. It must then find its meeting gone and drop the result.
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(analyseAntwort());
    langsam.ersteVerzoegerungMs = 300;
    server->antworten({langsam});
    SessionDetail& s = oeffne(meeting());
    aktionen(s).runAnalyze();
    seite.reset(); // the page is left; the run goes on
    sessions->remove(*sessions->session(meetingId));
    // Watches for 1500 ms, far beyond the 300 ms delay, that the meeting stays away. A single
    // check right after the removal would pass before the answer had come.
    EXPECT_TRUE(test::bleibt([&] { return sessions->session(meetingId) == nullptr; }, 1500))
        << "the late answer re-creates nothing";
}

// Replacing an analysis asks first only if someone has edited it by hand. The test gets its
// analysis from a real run, repeats it without a question, then edits the summary and gets one.
TEST_F(SessionDetailTest, HandEditedAnalysisIsReplacedOnlyAfterConfirmation)
{
    server->antworten({test::LLMTestServer::openAI(analyseAntwort())});
    SessionDetail& s = oeffne(meeting());
    aktionen(s).runAnalyze();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));

    // A run over an untouched analysis asks nothing.
    server->antworten({test::LLMTestServer::openAI(analyseAntwort())});
    test::kind<StepTile>(flowCard(s), "analyzeTile")->click();
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    // The number of requests so far. After the cancelled question it must be the same, which shows
    // that nothing was sent, not merely that no result was stored.
    const int anfragen = int(server->anfragen().size());

    QTest::keyClicks(test::kind<WachsFeld>(editor(s), "summaryFeld"), u" Korrigiert."_s);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    test::kind<StepTile>(flowCard(s), "analyzeTile")->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Auswertung ersetzen?"_s);
    EXPECT_FALSE(aktionen(s).analyzing());
    EXPECT_EQ(int(server->anfragen().size()), anfragen);
    EXPECT_TRUE(gespeichert().analysis->summary.contains(u"Korrigiert."_s));

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    test::kind<StepTile>(flowCard(s), "analyzeTile")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    // The confirmed run restores the summary of the answer, so the correction typed by hand is
    // gone, as the question had announced.
    EXPECT_EQ(gespeichert().analysis->summary, u"Fassade und Termine besprochen."_s);
}

// ---- analysis editor ----

TEST_F(SessionDetailTest, EditorEditsListsAndSummaryAreSavedAtOnce)
{
    // Edits in the editor go to the store with each key or click, without a save button. The test
    // types, adds and deletes, and reads the file after each group.
    SessionDetail& s = oeffne(analysiert());
    AnalysisEditor* e = editor(s);
    ASSERT_EQ(e->felder(Liste::teilnehmer).size(), 2);
    EXPECT_EQ(e->felder(Liste::teilnehmer)[1]->text(), u"Jan Meyer"_s);
    // A list with no entries still has its button for adding; otherwise an empty list could not be
    // filled.
    EXPECT_TRUE(e->hinzufuegen(Liste::empfehlungen));
    EXPECT_TRUE(e->felder(Liste::empfehlungen).isEmpty());

    const qint64 vorher = sessions->changeCounter();
    QTest::keyClicks(test::kind<WachsFeld>(e, "summaryFeld"), u"!"_s);
    EXPECT_EQ(sessions->changeCounter(), vorher + 1);

    e->hinzufuegen(Liste::teilnehmer)->click();
    verarbeiten();
    ASSERT_EQ(e->felder(Liste::teilnehmer).size(), 3);
    EXPECT_EQ(e->felder(Liste::teilnehmer)[2]->placeholderText(), u"Name"_s);
    // Adding makes an empty third row with a placeholder, and the typing fills that entry. The
    // exclamation mark typed before it stands in front of the summary, because the cursor of an
    // untouched field is at the start.
    QTest::keyClicks(e->felder(Liste::teilnehmer)[2], u"Ole"_s);

    Session g = gespeichert();
    EXPECT_EQ(g.analysis->teilnehmer, (std::vector<QString>{u"Eva Roth"_s, u"Jan Meyer"_s, u"Ole"_s}));
    EXPECT_EQ(g.analysis->summary, u"!Fassade und Termine besprochen."_s);
    EXPECT_EQ(g.status, SessionStatus::analyzed);

    // Deleting the first participant takes exactly that one, without asking.
    static_cast<QToolButton*>(e->loeschKnoepfe(Liste::teilnehmer)[0])->click();
    verarbeiten();
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    EXPECT_EQ(gespeichert().analysis->teilnehmer, (std::vector<QString>{u"Jan Meyer"_s, u"Ole"_s}));
    EXPECT_EQ(e->felder(Liste::teilnehmer).size(), 2);
}

// The field takes its height from its text instead of scrolling, up to thirty lines. The cases are
// one short line, five lines, one long wrapped paragraph, and forty lines that exceed the limit.
TEST_F(SessionDetailTest, SummaryFieldGrowsWithItsTextUpToThirtyLines)
{
    const QString satz = u"Die Fassade ist im Verzug und das Muster wurde nach langer Diskussion freigegeben. "_s;
    QStringList vierzig;
    for (int i = 1; i <= 40; ++i)
        vierzig << u"Zeile %1"_s.arg(i);
    struct Fall {
        QString text;
        // The number of wrapped lines depends on the font and the width, so for that case just a
        // lower bound is checked.
        int zeilen; // shown; -1: as many as the wrapped text takes, at least three
        bool rollt;
    };
    const Fall faelle[] = {
        {u"Kurz."_s, 1, false},
        {vierzig.mid(0, 5).join(u'\n'), 5, false},
        {satz.repeated(6), -1, false},
        {vierzig.join(u'\n'), 30, true},
    };
    for (const Fall& f : faelle) {
        seite.reset();
        if (const Session* alt = sessions->session(meetingId))
            sessions->remove(*alt);
        Session m = analysiert();
        m.analysis->summary = f.text;
        SessionDetail& s = oeffne(m);
        s.show();
        WachsFeld* feld = test::kind<WachsFeld>(editor(s), "summaryFeld");
        // Works the line count back from the height: the margin above and below the text is taken
        // off, and the rest divided by the line spacing. The whole-number division drops a
        // remainder smaller than one line.
        const auto zeilen = [feld] {
            return (feld->viewport()->height() - 2 * int(feld->document()->documentMargin()))
                   / feld->fontMetrics().lineSpacing();
        };
        // The editor grows to its lines once it is laid out.
        EXPECT_TRUE(test::warteBis([&] { return f.zeilen > 0 ? zeilen() == f.zeilen : zeilen() >= 3; }, 2000));
        const int gezeigt = zeilen();
        if (f.zeilen > 0)
            EXPECT_EQ(gezeigt, f.zeilen) << f.text.left(20).toStdString();
        else
            EXPECT_GE(gezeigt, 3);
        // A scroll bar with a maximum above zero means that text lies out of view. This may happen
        // in the case of forty lines alone, where ten do not fit.
        EXPECT_EQ(feld->verticalScrollBar()->maximum() > 0, f.rollt) << f.text.left(20).toStdString();
    }
}

// The section has three states: topics, a note when there is a summary but no topics, and nothing
// at all when the summary is empty as well.
TEST_F(SessionDetailTest, CourseShowsTopicsOrTheOlderVersionNote)
{
    Session m = analysiert();
    SessionDetail& s = oeffne(m);
    ASSERT_TRUE(test::kind<QWidget>(editor(s), "verlauf"));
    EXPECT_FALSE(test::kindWennDa<QLabel>(editor(s), "verlaufHinweis"));
    const QList<QLabel*> labels = test::kind<QWidget>(editor(s), "verlauf")->findChildren<QLabel*>();
    // Collects the texts of all labels in the section, since the test cares whether topic, time
    // and result are shown and not where.
    QStringList texte;
    for (QLabel* l : labels)
        texte << l->text();
    EXPECT_TRUE(texte.contains(u"Fassade"_s));
    EXPECT_TRUE(texte.contains(u"03:10"_s));
    EXPECT_TRUE(texte.contains(u"Muster freigegeben"_s));
    EXPECT_FALSE(texte.contains(u"Baubesprechung Nord"_s)); // the analysis title is shown nowhere

    // The store takes a complete meeting, so the change is made to a copy and handed over. The
    // function is called on the spot, which keeps the copy out of the rest of the test.
    sessions->update([&] {
        Session x = *sessions->session(meetingId);
        x.analysis->themen.clear();
        return x;
    }());
    verarbeiten();
    ASSERT_TRUE(test::kind<QLabel>(editor(s), "verlaufHinweis"));

    sessions->update([&] {
        Session x = *sessions->session(meetingId);
        x.analysis->summary.clear();
        return x;
    }());
    verarbeiten();
    EXPECT_FALSE(test::kindWennDa<QWidget>(editor(s), "verlauf"));
}

// ---- action items ----

TEST_F(SessionDetailTest, ActionItemsTickEditDateAndDelete)
{
    // Takes one action item through ticking, editing, dating, undating and deleting, reading the
    // file after each step. Rows are fetched again after the page has followed, as a change may
    // have rebuilt them.
    SessionDetail& s = oeffne(analysiert());
    AnalysisEditor* e = editor(s);
    ASSERT_EQ(e->todoRows().size(), 2);
    TodoRow* erste = e->todoRows()[0];
    // The caption joins deadline, owner and time mark in this order. The second item has none of
    // the three, so its caption is hidden and leaves no empty line.
    EXPECT_EQ(test::kind<QLabel>(erste, "unterzeileLabel")->text(), u"bis Freitag · Eva Roth · 04:00"_s);
    EXPECT_TRUE(test::kind<QLabel>(e->todoRows()[1], "unterzeileLabel")->isHidden());

    const qint64 vorher = sessions->changeCounter();
    test::kind<QToolButton>(erste, "haken")->click();
    verarbeiten();
    EXPECT_TRUE(gespeichert().analysis->todos[0].done);
    test::kind<QToolButton>(e->todoRows()[0], "haken")->click();
    verarbeiten();
    EXPECT_FALSE(gespeichert().analysis->todos[0].done);
    // Ticking and unticking are one change each; a refresh that set the tick mark and stored it
    // again would raise the count.
    EXPECT_EQ(sessions->changeCounter(), vorher + 2);

    QTest::keyClicks(test::kind<WachsFeld>(e->todoRows()[0], "textFeld"), u"!"_s);
    EXPECT_EQ(gespeichert().analysis->todos[0].aufgabe, u"!Angebot einholen"_s);

    test::kind<QToolButton>(e->todoRows()[0], "fristSetzen")->click();
    verarbeiten();
    TodoRow* datiert = e->todoRows()[0];
    EXPECT_TRUE(test::kind<QToolButton>(datiert, "fristSetzen")->isHidden());
    // A new deadline starts on the day of the fixed clock. Once there is a real date, the worded
    // deadline "bis Freitag" leaves the caption, so the row does not show two deadlines.
    EXPECT_EQ(test::kind<QDateEdit>(datiert, "datum")->date(), QDate(2026, 3, 6));
    EXPECT_EQ(test::kind<QLabel>(datiert, "unterzeileLabel")->text(), u"Eva Roth · 04:00"_s);
    test::kind<QDateEdit>(datiert, "datum")->setDate(QDate(2026, 3, 20));
    Session g = gespeichert();
    ASSERT_TRUE(g.analysis->todos[0].fristDatum);
    // Choosing another day changes the day alone; the time of 10:00 comes from the moment the
    // deadline was set.
    EXPECT_EQ(g.analysis->todos[0].fristDatum->toDateTime(), QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    test::kind<QToolButton>(datiert, "fristEntfernen")->click();
    verarbeiten();
    g = gespeichert();
    EXPECT_FALSE(g.analysis->todos[0].fristDatum);
    // The worded deadline was kept in the item while the date was set, so removing the date brings
    // it back into the caption.
    EXPECT_EQ(g.analysis->todos[0].frist, u"bis Freitag"_s);
    EXPECT_EQ(test::kind<QLabel>(e->todoRows()[0], "unterzeileLabel")->text(), u"bis Freitag · Eva Roth · 04:00"_s);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    test::kind<QToolButton>(e->todoRows()[1], "loeschKnopf")->click();
    EXPECT_EQ(gespeichert().analysis->todos.size(), 2u);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    test::kind<QToolButton>(e->todoRows()[1], "loeschKnopf")->click();
    verarbeiten();
    EXPECT_EQ(gespeichert().analysis->todos.size(), 1u);

    test::kind<QPushButton>(e, "todoHinzufuegen")->click();
    verarbeiten();
    g = gespeichert();
    ASSERT_EQ(g.analysis->todos.size(), 2u);
    // A new item is stored empty and at the end of the list. Its prompt is a placeholder in the
    // field and not part of the stored text.
    EXPECT_EQ(g.analysis->todos[1].aufgabe, QString());
    EXPECT_FALSE(g.analysis->todos[1].done);
    EXPECT_EQ(test::kind<WachsFeld>(e->todoRows()[1], "textFeld")->placeholderText(), u"Aufgabe"_s);
}

// An item's deadline typed and not read holds what carries the item on
// with its deadline as stored: the row's button and "Als freie Aufgaben".
TEST_F(SessionDetailTest, ATypedDeadlineThatDoesNotReadHoldsTakingTheItemsOn)
{
    // Gives the item a valid stored deadline, 20 March, and the meeting a project, which makes all
    // three ways of taking items on available. The stored date must not be passed on while another
    // one stands in the field.
    Session m = analysiert();
    m.analysis->todos[0].fristDatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    m.projectId = projects->create(u"Nordbau"_s).id;
    SessionDetail& s = oeffne(m);
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    auto* feld = test::kind<QDateEdit>(editor(s)->todoRows()[0], "datum");
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    // 31 February does not exist, so the field holds text that cannot be read as a date.
    QTest::keyClicks(feld, u"31.02.26"_s);

    // Each button is fetched at the time of the click, because letting the page follow may rebuild
    // the row that holds it.
    const std::vector<std::pair<const char*, std::function<QAbstractButton*()>>> knoepfe{
        {"uebernehmen", [&] { return test::kind<QToolButton>(editor(s)->todoRows()[0], "uebernehmen"); }},
        {"Als freie Aufgaben", [&] { return freieKnopf(s); }},
        {"Ins Projekt übernehmen", [&] { return uebernahmeKnopf(s); }},
    };
    for (const auto& [name, knopf] : knoepfe) {
        SCOPED_TRACE(name);
        QTest::mouseClick(knopf(), Qt::LeftButton);
        verarbeiten();
        // Nothing was taken over and no sheet opened. The focus is back in the date field with the
        // text as typed, so the user sees what is stopping the step and can correct it.
        EXPECT_TRUE(personen->loseAufgaben().empty());
        EXPECT_EQ(s.findChild<MeetingUebernahmeView*>(), nullptr);
        EXPECT_TRUE(feld->hasFocus());
        EXPECT_EQ(feld->findChild<QLineEdit*>()->text(), u"31.02.26"_s);
    }

    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, u"21.03.26"_s);
    // Clicks with the new date still in the field, not confirmed. The loose task must get 21 March
    // as typed and not the stored 20 March.
    QTest::mouseClick(test::kind<QToolButton>(editor(s)->todoRows()[0], "uebernehmen"), Qt::LeftButton);
    verarbeiten();
    ASSERT_EQ(personen->loseAufgaben().size(), 1u);
    ASSERT_TRUE(personen->loseAufgaben()[0].faellig);
    EXPECT_EQ(personen->loseAufgaben()[0].faellig->toDateTime().date(), QDate(2026, 3, 21));
}

// An action item's date reads as dates do in the interface language.
TEST_F(SessionDetailTest, AnActionItemsDateReadsInTheInterfaceLanguage)
{
    // Set before the page is opened, so that the date field takes on the English form. The date
    // itself is the fixed clock's day, 6 March 2026.
    test::Englisch englisch;
    SessionDetail& s = oeffne(analysiert());
    test::kind<QToolButton>(editor(s)->todoRows()[0], "fristSetzen")->click();
    verarbeiten();
    EXPECT_EQ(test::kind<QDateEdit>(editor(s)->todoRows()[0], "datum")->text(), u"3/6/26"_s);
}

// A replaced analysis of the same shape (a sync, a name correction) shows
// its new texts as a page opened on it would: the action items' captions and
// days, the course's topics, points and results.
TEST_F(SessionDetailTest, EditorFollowsNewTextsOfTheSameShapeLikeAFreshPage)
{
    Session m = analysiert();
    // The second item gets a date from the start, so the sync changes an existing day and the row
    // keeps its form.
    m.analysis->todos[1].fristDatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    SessionDetail& s = oeffne(m);
    ASSERT_EQ(editor(s)->todoRows().size(), 2);

    Session neu = *sessions->session(meetingId);
    Analysis& a = *neu.analysis;
    a.todos[0].owner = u"Eva Rothe"_s;
    a.todos[0].frist = u"bis Montag"_s;
    a.todos[0].zeitmarke = u"05:00"_s;
    a.todos[1].fristDatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    a.themen[0].titel = u"Fassade Nord"_s;
    a.themen[0].punkte[0] = u"Muster liegt seit Montag vor"_s;
    a.themen[0].ergebnis = u"Muster B freigegeben"_s;
    a.themen[0].zeitmarke = u"03:20"_s;
    // One more than now, for the update itself. Setting the new day in the date field must not be
    // taken for input by the user, or it would be a second change.
    const qint64 schreibvorgaenge = sessions->changeCounter() + 1;
    sessions->update(neu);
    verarbeiten();
    EXPECT_EQ(sessions->changeCounter(), schreibvorgaenge) << "showing the new day writes nothing back";

    // A second page on the same stores serves as the yardstick. It gets the same size, so that
    // both lay out their texts under the same conditions and the visible ones can be compared as a
    // whole.
    SessionDetail frisch(neu, *sessions, *projects, *personen, *controller);
    frisch.resize(s.size());
    frisch.show();
    verarbeiten();
    EXPECT_EQ(test::sichtbareTexte(*editor(s)), test::sichtbareTexte(*editor(frisch)));
    EXPECT_EQ(test::kind<QLabel>(editor(s)->todoRows()[0], "unterzeileLabel")->text(), u"bis Montag · Eva Rothe · 05:00"_s);
}

// After the click on the add button the focus has to be in the new row's field. The test types
// into whatever has the focus, so a focus left on the button or lost in a rebuild shows as an
// empty or a surplus item.
TEST_F(SessionDetailTest, TypingAfterAddingAnActionItemFillsItAndAddsNoSecond)
{
    SessionDetail& s = oeffne(analysiert());
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    verarbeiten();
    QTest::mouseClick(test::kind<QPushButton>(editor(s), "todoHinzufuegen"), Qt::LeftButton);
    verarbeiten();
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), u"Angebot anfragen"_s);
    verarbeiten();
    const Session g = gespeichert();
    // Two items from the analysis and the new one make three. A fourth would mean that a key in
    // the text had set off the button again.
    ASSERT_EQ(g.analysis->todos.size(), 3u);
    EXPECT_EQ(g.analysis->todos[2].aufgabe, u"Angebot anfragen"_s);
}

TEST_F(SessionDetailTest, DeletingAnItemNoLongerStoredChangesAndSavesNothing)
{
    // Between the click and the confirmation a sync took the analysis away, or a new run replaced its items.
    const std::function<void(Session&)> aenderungen[] = {
        [](Session& m) { m.analysis.reset(); },
        [](Session& m) { m.analysis->todos.pop_back(); },
    };
    for (const auto& aenderung : aenderungen) {
        seite.reset();
        if (const Session* alt = sessions->session(meetingId))
            sessions->remove(*alt);
        SessionDetail& s = oeffne(analysiert());
        // Taken before the change and clicked without letting the page follow, so the row still
        // belongs to an item which the store no longer has.
        TodoRow* zeile = editor(s)->todoRows()[1];
        Session anderswo = *sessions->session(meetingId);
        aenderung(anderswo);
        sessions->update(anderswo);
        const Session vorher = gespeichert();
        // Read after the outside change, so that change is not counted and the number must stay
        // exactly the same.
        const qint64 zaehler = sessions->changeCounter();

        ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
        test::kind<QToolButton>(zeile, "loeschKnopf")->click();
        verarbeiten();
        EXPECT_EQ(sessions->changeCounter(), zaehler);
        const Session nachher = gespeichert();
        EXPECT_EQ(nachher.analysis.has_value(), vorher.analysis.has_value());
        if (nachher.analysis)
            EXPECT_EQ(nachher.analysis->todos.size(), vorher.analysis->todos.size());
    }
}

// Open items are copied into the loose tasks one after the other, and each goes to the front. The
// item ticked as done is left out, so of three items two arrive, the last one first.
TEST_F(SessionDetailTest, OpenItemsBecomeLooseToDosNewestFirst)
{
    Session m = analysiert();
    m.title = u"Jour fixe"_s;
    m.analysis->todos.push_back({.id = QUuid::createUuid(), .aufgabe = u"Plan drucken"_s});
    m.analysis->todos[1].done = true;
    SessionDetail& s = oeffne(m);
    const qint64 vorher = personen->changeCounter();
    freieKnopf(s)->click();
    ASSERT_EQ(personen->loseAufgaben().size(), 2u);
    // One change for each task taken over, hence two.
    EXPECT_EQ(personen->changeCounter(), vorher + 2);
    const LoseAufgabe& zuletzt = personen->loseAufgaben()[0];
    const LoseAufgabe& zuerst = personen->loseAufgaben()[1];
    EXPECT_EQ(zuletzt.titel, u"Plan drucken"_s);
    EXPECT_EQ(zuletzt.notiz, QString());
    EXPECT_EQ(zuletzt.verlauf.at(0).text, u"Aus Meeting: Jour fixe"_s);
    EXPECT_EQ(zuerst.titel, u"Angebot einholen"_s);
    // The owner becomes a note and the time mark is added to the origin in brackets. The item
    // without either gets an empty note and an origin without brackets.
    EXPECT_EQ(zuerst.notiz, u"Genannt: Eva Roth"_s);
    EXPECT_EQ(zuerst.verlauf.at(0).text, u"Aus Meeting: Jour fixe (04:00)"_s);
    EXPECT_EQ(zuerst.kontext, AufgabenKontext::intern);
    EXPECT_FALSE(zuerst.erledigt);
    EXPECT_LT(zuerst.nummer, zuletzt.nummer);
    // Confirmed once the people file is written.
    const auto zeigt = [&](const QString& text) {
        // The line appears after the write has finished, so the test waits for the text instead of
        // reading it right after the click.
        return test::warteBis([&] { return freieHinweisLabel(s)->text() == text; }, 10000);
    };
    EXPECT_TRUE(zeigt(u"✓ 2 freie Aufgaben übernommen — im Bereich Aufgaben."_s)) << freieHinweisLabel(s)->text().toStdString();
    EXPECT_FALSE(freieHinweisLabel(s)->isHidden());

    // The row's button also takes a done item; the meeting stays unchanged.
    test::kind<QToolButton>(editor(s)->todoRows()[1], "uebernehmen")->click();
    EXPECT_EQ(personen->loseAufgaben()[0].titel, u"Gerüst bestellen"_s);
    EXPECT_TRUE(zeigt(u"✓ 1 freie Aufgabe übernommen — im Bereich Aufgaben."_s)) << freieHinweisLabel(s)->text().toStdString();
    const Session g = gespeichert();
    ASSERT_EQ(g.analysis->todos.size(), 3u);
    EXPECT_EQ(g.analysis->todos[1].aufgabe, u"Gerüst bestellen"_s);
    // Taking an item over copies it: the meeting still has its three items, with the tick as
    // before.
    EXPECT_TRUE(g.analysis->todos[1].done);

    // A folder where the people file belongs: the write fails (also for root) and the line says so.
    personen->flush();
    const QString datei = Paths::dataFolder() + u"/personen.json"_s;
    QFile::remove(datei);
    // The folder gets one inside it, so it is not empty and cannot simply be replaced by the new
    // file.
    ASSERT_TRUE(QDir().mkpath(datei + u"/drin"_s));
    test::kind<QToolButton>(editor(s)->todoRows()[0], "uebernehmen")->click();
    ASSERT_TRUE(test::warteBis([&] { return freieHinweisLabel(s)->text().startsWith(u"⚠ "_s); }, 10000))
        << freieHinweisLabel(s)->text().toStdString();
    EXPECT_TRUE(freieHinweisLabel(s)->text().startsWith(u"⚠ Nicht gespeichert — personen.json konnte nicht gespeichert werden"_s))
        << freieHinweisLabel(s)->text().toStdString();
    // Clears the obstacle, so that the following save can succeed and the warning has a reason to
    // go.
    ASSERT_TRUE(QDir(datei).removeRecursively());

    // Writable again: once a later save of the people succeeds, wherever it comes from, the line goes.
    personen->setLoseAufgaben(personen->loseAufgaben());
    personen->save();
    EXPECT_TRUE(test::warteBis([&] { return freieHinweisLabel(s)->isHidden(); }, 10000)) << freieHinweisLabel(s)->text().toStdString();
}

} // namespace
} // namespace kx


namespace kx {
namespace {

// ---- recording card, player and transcript ----

TEST_F(SessionDetailTest, TimecodeTranscriptTextAndCurrentRow)
{
    // Minutes run on past 60 and take two digits: 3600 gives 60:00, and 3725.9 gives 62:05 with
    // the fraction cut.
    for (const auto& [sekunden, text] : std::vector<std::pair<double, QString>>{
             {0, u"00:00"_s}, {59.9, u"00:59"_s}, {3600, u"60:00"_s}, {3725.9, u"62:05"_s}})
        EXPECT_EQ(TranscriptView::timecode(sekunden), text) << sekunden;
    EXPECT_EQ(TranscriptView::transcriptText({{.start = 0, .end = 2, .text = u"Hallo"_s}, {.start = 65.4, .end = 70, .text = u"Tschüss"_s}}),
              u"00:00 Hallo\n01:05 Tschüss"_s);
    EXPECT_EQ(TranscriptView::transcriptText({}), QString());

    const Segment seg{.start = 10, .end = 20, .text = u"x"_s};
    const Segment ohneLaenge{.start = 10, .end = 10, .text = u"y"_s};
    // A segment counts as current from its start up to, but not including, its end, so at 20 the
    // next one can take over without two being marked. While nothing plays, none is current. With
    // equal start and end there is no usable end, and the segment stays current from its start on.
    EXPECT_TRUE(TranscriptView::istAktuell(seg, true, 10));
    EXPECT_FALSE(TranscriptView::istAktuell(seg, true, 20));
    EXPECT_FALSE(TranscriptView::istAktuell(seg, false, 15));
    EXPECT_TRUE(TranscriptView::istAktuell(ohneLaenge, true, 500));
    EXPECT_FALSE(TranscriptView::istAktuell(ohneLaenge, true, 9.9));
}

TEST_F(SessionDetailTest, TranscriptFoldsForEveryMeetingAndPlaysOnlyWithTheMixedFile)
{
    // The transcript shows for each meeting, but its rows react just when the mixed file exists.
    // The first meeting has none, the second does, and between them the transcript is folded, a
    // choice that must carry over.
    SessionDetail& s = oeffne(meeting());
    TranscriptView* t = transkript(s);
    EXPECT_FALSE(t->isHidden());
    ASSERT_EQ(transkriptZeilen(t).size(), 2);
    EXPECT_FALSE(transkriptZeilen(t)[0]->isEnabled()); // no audio.wav yet
    EXPECT_TRUE(transkriptHinweis(t)->isHidden());
    EXPECT_TRUE(player(s)->isHidden());
    // A click on a row without audio does nothing: the player stays stopped at zero.
    transkriptZeilen(t)[1]->click();
    EXPECT_FALSE(aktionen(s).audio().isPlaying());
    EXPECT_EQ(aktionen(s).audio().currentTime(), 0.0);

    transkriptKopf(t)->click();
    // Asks with true as the fallback, so a result of false proves that the fold was really written
    // to the settings.
    EXPECT_FALSE(UserDefaults::shared().boolValue(TranscriptView::offenKey, true));
    EXPECT_FALSE(t->offen());
    seite.reset();
    sessions->remove(*sessions->session(meetingId));

    // The mixed file appears: player and rows come with it; the fold holds for the next meeting.
    ASSERT_TRUE(QDir().mkpath(RecordingController::meetingFolder(meetingId)));
    QFile datei(RecordingController::meetingFolder(meetingId) + u"/audio.wav"_s);
    // An empty file is enough to bring in the player and enable the rows. Its length then reads
    // 00:00, as there is nothing to play.
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    SessionDetail& z = oeffne(meeting());
    EXPECT_FALSE(player(z)->isHidden());
    EXPECT_EQ(test::kind<QLabel>(player(z), "zeit")->text(), u"00:00 / 00:00"_s);
    EXPECT_TRUE(transkriptHinweis(transkript(z))->isHidden()); // folded
    EXPECT_TRUE(transkriptZeilen(transkript(z)).isEmpty()) << "folded rows are not built";
    transkriptKopf(transkript(z))->click();
    EXPECT_FALSE(transkriptHinweis(transkript(z))->isHidden());
    ASSERT_FALSE(transkriptZeilen(transkript(z)).isEmpty());
    EXPECT_TRUE(transkriptZeilen(transkript(z))[0]->isEnabled());
}

TEST_F(SessionDetailTest, RecordingCardClockAndStopButton)
{
    const Date start = Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(7, 0)));
    // From 7:00 to 10:02:05.9 are 3 hours, 2 minutes and 5 seconds, with the fraction cut. A
    // present that lies before the start, as after the clock was set back, gives zero and no
    // negative time.
    EXPECT_EQ(RecordingCard::laufzeit(start, QDateTime(QDate(2026, 3, 6), QTime(10, 2, 5, 900))), u"3:02:05"_s);
    EXPECT_EQ(RecordingCard::laufzeit(start, QDateTime(QDate(2026, 3, 6), QTime(7, 0, 42))), u"0:00:42"_s);
    EXPECT_EQ(RecordingCard::laufzeit(start, QDateTime(QDate(2026, 3, 6), QTime(6, 0))), u"0:00:00"_s);

    Session m = meeting(SessionStatus::recording);
    m.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(9, 58, 30)));
    SessionDetail& s = oeffne(m);
    EXPECT_FALSE(aufnahmeKarte(s)->isHidden());
    // Started at 9:58:30 with the clock held at 10:00:00, the card shows one and a half minutes as
    // soon as the page opens.
    EXPECT_EQ(test::kind<QLabel>(aufnahmeKarte(s), "uhr")->text(), u"0:01:30"_s);
    // The meeting's status says that it is being recorded, but the controller is idle, so there is
    // nothing to stop.
    EXPECT_FALSE(test::kind<QPushButton>(aufnahmeKarte(s), "stopKnopf")->isEnabled()); // the controller records nothing
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// ---- text exports ----

TEST_F(SessionDetailTest, ExportEntriesWriteTheirFilesIntoTheMeetingFolder)
{
    // Triggers each text export from the menu and compares the file with what the export function
    // gives for the meeting on the page. The signal that a file is ready to show is the sign that
    // writing has finished.
    SessionDetail& s = oeffne(analysiert());
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    Q_EMIT exportMenu(s)->aboutToShow();
    QStringList titel;
    for (QAction* a : exportMenu(s)->actions())
        titel << a->text();
    // The positions matter below: index 0 is Word, 1 a separator, 2 to 6 the five single text
    // files, 7 a separator again and 8 the bundle.
    EXPECT_EQ(titel, (QStringList{u"Protokoll (Word)"_s, QString(), u"Protokoll (Markdown)"_s, u"Aktionsplan (Markdown)"_s,
                                  u"Aufgaben (Checkliste)"_s, u"Aufgaben (CSV)"_s,
                                  u"Aufgaben → Kalender/Erinnerungen (.ics)"_s, QString(), u"Alles (md · ics · E-Mail)"_s}));
    const QString ordner = RecordingController::meetingFolder(meetingId);
    const auto lesen = [&](const QString& name) {
        QFile f(ordner + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const std::pair<QString, QString (*)(const Session&)> eintraege[] = {
        {u"protokoll.md"_s, &Export::markdown}, {u"aktionsplan.md"_s, &Export::aktionsplan},
        {u"aufgaben.md"_s, &Export::aufgaben},  {u"aufgaben.csv"_s, &Export::aufgabenCSV},
        {u"aufgaben.ics"_s, &Export::ics},
    };
    for (int i = 0; i < 5; ++i) {
        const auto& [datei, inhalt] = eintraege[i];
        // Index 2 + i skips the Word entry and the first separator, so the menu and the table
        // above must keep the same order.
        exportMenu(s)->actions()[2 + i]->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return gezeigt.count() == i + 1; }, 5000)) << datei.toStdString();
        EXPECT_EQ(gezeigt.at(i).at(0).toString(), ordner + u'/' + datei);
        EXPECT_EQ(lesen(datei), inhalt(s.current())) << datei.toStdString();
    }
    EXPECT_TRUE(lesen(u"aufgaben.csv"_s).startsWith(u"Aufgabe,Verantwortlich,Frist,Zeitmarke,Erledigt"_s));

    // Deleted first, so that the file found afterwards can only come from the bundle and not from
    // the single export before it.
    QFile::remove(ordner + u"/protokoll.md"_s);
    exportMenu(s)->actions()[8]->trigger();
    // The sixth signal after the five single ones. The bundle writes three files but reports the
    // Markdown one for showing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gezeigt.count() == 6; }, 5000));
    EXPECT_EQ(gezeigt.at(5).at(0).toString(), ordner + u"/protokoll.md"_s);
    EXPECT_EQ(lesen(u"protokoll.md"_s), Export::markdown(s.current()));
    EXPECT_EQ(lesen(u"protokoll.ics"_s), lesen(u"aufgaben.ics"_s));
    EXPECT_EQ(lesen(u"protokoll.eml"_s), Export::eml(s.current()));
    EXPECT_FALSE(aktionen(s).errorText());
}

TEST_F(SessionDetailTest, FailedExportShowsItsReasonAndNoFile)
{
    SessionDetail& s = oeffne(analysiert());
    // A plain file where the meeting folder belongs: nothing can be written there.
    const QString ordner = RecordingController::meetingFolder(meetingId);
    // Makes just the parent folder and then a plain file with the name of the meeting folder.
    // Neither creating the folder nor writing into it can succeed, whatever rights the test runs
    // with.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ordner).path()));
    QFile sperre(ordner);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    QSignalSpy gezeigt(&s, &SessionDetail::dateiZeigen);
    aktionen(s).exportDoc(u"protokoll.md"_s, u"# x"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aktionen(s).errorText().has_value(); }, 5000));
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Export fehlgeschlagen: "_s)) << aktionen(s).errorText()->toStdString();
    // The message has to name the file as well as the failure, so the user knows which export is
    // meant.
    EXPECT_TRUE(aktionen(s).errorText()->contains(u"protokoll.md"_s)) << aktionen(s).errorText()->toStdString();
    EXPECT_FALSE(fehlerLabel(s)->isHidden());
    // No signal for showing a file may come, since there is none to show.
    EXPECT_EQ(gezeigt.count(), 0);
}

// An export that fails while the analysis runs stays on the page when the
// analysis then succeeds: a success clears only what its own start cleared.
TEST_F(SessionDetailTest, AFailureWhileTheAnalysisRunsOutlastsItsSuccess)
{
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(analyseAntwort());
    // The delay must be long enough for the export to fail while the run is still waiting. The
    // check of analyzing() below makes sure that this order was met.
    langsam.ersteVerzoegerungMs = 600;
    server->antworten({langsam});
    SessionDetail& s = oeffne(meeting());
    const QString ordner = RecordingController::meetingFolder(meetingId);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ordner).path()));
    QFile sperre(ordner);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();

    // The run starts first and clears the error line then; the export's failure comes after that.
    // A run that cleared the line again on success would wipe out a message that has nothing to do
    // with it.
    aktionen(s).runAnalyze();
    aktionen(s).exportDoc(u"protokoll.md"_s, u"# x"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aktionen(s).errorText().has_value(); }, 5000));
    ASSERT_TRUE(aktionen(s).analyzing()) << "the answer came before the failure";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aktionen(s).analyzing(); }, 20000));
    EXPECT_EQ(gespeichert().status, SessionStatus::analyzed);
    ASSERT_TRUE(aktionen(s).errorText());
    EXPECT_TRUE(aktionen(s).errorText()->startsWith(u"Export fehlgeschlagen: "_s)) << aktionen(s).errorText()->toStdString();
    EXPECT_FALSE(fehlerLabel(s)->isHidden());
}


} // namespace
} // namespace kx
