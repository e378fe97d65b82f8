/*
 * Drives the name correction sheet with actual stores and a local LLM test server, and checks what
 * it shows, what it writes and what it leaves alone. The fixture starts the server first, because
 * the server's address goes into the saved LLM settings, and then builds the two stores. A test
 * fills the stores with a project and a meeting, and oeffne() puts the sheet on top of them. Input
 * goes through the sheet's widgets or anwenden(). Results are read from the rows, from the stores'
 * change counters or, after a flush, from freshly built stores, so that unsaved changes do not
 * count.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/JsonValue.h"
#include "base/UserDefaults.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kapsel.h"
#include "ui/meeting/NameFixView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "BeispielMeeting.h"
#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

using ui_test::meetingId;
const QString andererId = u"20260304-090000"_s;

// Draws a fresh id on each call, so a test that compares ids later has to keep the object returned
// here.
NamensKorrektur korrektur(const QString& falsch, const QString& richtig, std::optional<QUuid> person = {})
{
    return {.id = QUuid::createUuid(), .falsch = falsch, .richtig = richtig, .personId = person};
}

class NameFixViewTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        // With the clock pinned, nothing that asks Clock depends on the day of the run. The
        // setting is static and would outlast the test, so TearDown resets it.
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        server = std::make_unique<test::LLMTestServer>();
        konfigurieren(true);
        sessions = std::make_unique<SessionStore>();
        projects = std::make_unique<ProjectStore>();
    }
    void TearDown() override
    {
        // The sheet goes first because it was given references to both stores and must not outlive
        // them. The rest follows in the reverse order of SetUp.
        sheet.reset();
        projects.reset();
        sessions.reset();
        server.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // Points the LLM settings at the test server. With false the address and model stay the same
    // and only the key is left out, which the sheet is expected to treat as not configured.
    void konfigurieren(bool mitSchluessel)
    {
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, mitSchluessel ? u"k"_s : QString()}));
    }

    // A project "Nordbau" with two participants and the given stored corrections.
    Project projekt(std::vector<NamensKorrektur> korrekturen = {})
    {
        Project p = projects->create(u"Nordbau"_s);
        p.beteiligte = {Beteiligter{.id = eva, .name = u"Eva Roth"_s}, Beteiligter{.id = jan, .name = u"Jan Berg"_s}};
        p.systemwissen = u"Bauvorhaben Kontorhaus"_s;
        p.korrekturen = std::move(korrekturen);
        projects->update(p);
        // Hands back a copy read from the store after update(), so callers compare against what
        // the store holds and not against the local object.
        return *projects->project(p.id);
    }

    // A meeting that names Efa Rot and Jahn Berk in every kind of text.
    Session meeting(std::optional<QString> projectId, const QString& id = meetingId)
    {
        Session s;
        s.id = id;
        s.title = u"Abstimmung mit Efa Rot"_s;
        s.status = SessionStatus::analyzed;
        s.projectId = std::move(projectId);
        s.notes = u"Efa Rot anrufen"_s;
        s.segments = {{.start = 0, .end = 4, .text = u"Efa Rot: Guten Tag, Jahn."_s},
                      {.start = 4, .end = 8, .text = u"Jahn Berk: Hallo Efa."_s}};
        Analysis a;
        a.titel = u"Abstimmung Efa Rot"_s;
        a.summary = u"Efa Rot und Jahn Berk stimmen die Fassade ab."_s;
        a.teilnehmer = {u"Efa Rot"_s, u"Jahn Berk"_s};
        // The misheard name also stands in this topic, in the notice of the protocol and in the
        // notes. Applying is expected to leave these three alone, so they must contain it for the
        // checks to mean anything.
        a.themen = {Thema{.titel = u"Efa Rot"_s}};
        a.todos = {Todo{.aufgabe = u"Muster an Efa schicken"_s, .owner = u"Jahn Berk"_s}};
        s.analysis = a;
        ProtokollDoc p;
        p.teilnehmende = u"Efa Rot, Jahn Berk"_s;
        p.hinweis = u"Efa Rot"_s;
        p.todos = {{u"Statik prüfen"_s, u"Jahn Berk"_s, u"KW 12"_s}};
        s.protokoll = p;
        sessions->add(s);
        return s;
    }

    // A second call builds the new sheet and then destroys the previous one. References to the
    // earlier sheet or its rows must not be used after that.
    NameFixView& oeffne(const QString& id = meetingId)
    {
        sheet = std::make_unique<NameFixView>(id, *sessions, *projects);
        sheet->resize(640, 520);
        return *sheet;
    }

    // Both stores as a new start of the program reads them.
    Session gespeichert(const QString& id = meetingId)
    {
        // Without the flush the new store could read a file that lacks the latest change.
        sessions->flush();
        SessionStore neu;
        const Session* s = neu.session(id);
        EXPECT_NE(s, nullptr) << "nicht in sessions.json";
        // Returns a copy because neu ends with this function. A missing meeting fails the check
        // above and yields a default Session, so the caller goes on without a null pointer.
        return s ? *s : Session{};
    }
    Project gespeichertesProjekt(const QString& id)
    {
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        return p ? *p : Project{};
    }

    // Drops ids and participants, so that names and order of a list can be compared with literals
    // even where an entry got an id the test cannot know.
    static std::vector<std::pair<QString, QString>> paare(const std::vector<NamensKorrektur>& liste)
    {
        std::vector<std::pair<QString, QString>> out;
        for (const NamensKorrektur& k : liste)
            out.emplace_back(k.falsch, k.richtig);
        return out;
    }
    // Needs a row whose frame already carries an opacity effect; the cast tests neither for null
    // nor for another type of effect.
    static qreal deckkraft(const NameFixView::Zeile& z)
    {
        return static_cast<QGraphicsOpacityEffect*>(z.rahmen->graphicsEffect())->opacity();
    }
    // Takes the bare JSON objects, parted by commas, and puts the list and its key around them.
    // One object gives a list of one proposal, an empty string an empty list.
    static test::LLMTestServer::Antwort antwort(const QString& korrekturenJson, int pauseMs = 0)
    {
        return test::LLMTestServer::openAI(u"{\"korrekturen\": ["_s + korrekturenJson + u"]}"_s, {.pauseMs = pauseMs});
    }

    // The ids tie a correction's personId to a participant of projekt(). GoogleTest builds a new
    // fixture object for each test, so they differ from test to test but hold within one.
    const QUuid eva = QUuid::createUuid();
    const QUuid jan = QUuid::createUuid();
    std::unique_ptr<test::LLMTestServer> server;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<NameFixView> sheet;
};

TEST_F(NameFixViewTest, StoredCorrectionsArriveAsSavedRowsWithTheirParticipant)
{
    // Three cases for the participant capsule: the first person id belongs to Eva in the project,
    // the second is random and matches nobody, the third is unset.
    const Project p = projekt({korrektur(u"Efa Rot"_s, u"Eva Roth"_s, eva), korrektur(u"Berk"_s, u"Berg"_s, QUuid::createUuid()),
                               korrektur(u"Jahn"_s, u"Jan"_s)});
    meeting(p.id);
    NameFixView& v = oeffne();

    // U+2068 and U+2069 are invisible direction isolates around the project name, which keep a
    // name in another writing direction from reordering the sentence. They are part of the text,
    // so the comparison needs them.
    EXPECT_EQ(test::kind<QLabel>(v, "bereichText")->text(), u"Korrekturen werden am Projekt „\u2068Nordbau\u2069“ gespeichert und auf alle Meetings des "
                                       "Projekts angewendet — auch künftige."_s);
    ASSERT_EQ(v.vorschlaege().size(), 3u);
    // The sheet is never shown in this test, so isVisible() would be false for every child.
    // isHidden() tells whether the widget itself is hidden, whatever the state of its window.
    EXPECT_TRUE(test::kind<QLabel>(v, "leerText")->isHidden());
    for (std::size_t i = 0; i < 3; ++i) {
        const NameFixView::Vorschlag& r = v.vorschlaege()[i];
        EXPECT_TRUE(r.aktiv);
        EXPECT_FALSE(r.neu);
        EXPECT_NE(r.id, p.korrekturen[i].id) << "rows get ids of their own";
        EXPECT_EQ(v.zeile(i).falsch->text(), p.korrekturen[i].falsch);
        EXPECT_EQ(v.zeile(i).richtig->text(), p.korrekturen[i].richtig);
        EXPECT_TRUE(v.zeile(i).aktiv->isChecked());
        EXPECT_FALSE(v.zeile(i).gespeichert->isHidden());
        EXPECT_EQ(v.zeile(i).gespeichert->sichtbarerText(), u"gespeichert"_s);
    }
    // The capsule only for a participant the project still has.
    EXPECT_FALSE(v.zeile(0).person->isHidden());
    EXPECT_EQ(v.zeile(0).person->sichtbarerText(), u"Eva Roth"_s);
    EXPECT_TRUE(v.zeile(1).person->isHidden());
    EXPECT_TRUE(v.zeile(2).person->isHidden());
    EXPECT_TRUE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled());
    EXPECT_TRUE(test::kind<QPushButton>(v, "anwendenKnopf")->isDefault());
}

// While open, what the sheet shows of the project follows a change (a sync,
// a rename elsewhere); the rows keep what was typed in them.
TEST_F(NameFixViewTest, FollowsTheProjectAndKeepsTheRowsAsTyped)
{
    Project p = projekt({korrektur(u"Efa Rot"_s, u"Eva Roth"_s, eva)});
    meeting(p.id);
    NameFixView& v = oeffne();
    v.show();
    v.zeile(0).richtig->setText(u"Eva Rothe"_s);

    p.name = u"Nordbau West"_s;
    // Eva keeps her id and only her name changes. The row points to her by personId, so the
    // capsule can show the new name while the typed text beside it stays.
    p.beteiligte.front().name = u"Eva Roth-Berg"_s;
    projects->applyFromSync(p);
    // Lets updates that were posted to the event loop run before the labels are read.
    QCoreApplication::processEvents();
    // The direction isolates stand in this literal as invisible characters. Retyping the name
    // without them breaks the comparison.
    EXPECT_EQ(test::kind<QLabel>(v, "bereichText")->text(), u"Korrekturen werden am Projekt „⁨Nordbau West⁩“ gespeichert und auf alle "
                                                            "Meetings des Projekts angewendet — auch künftige."_s);
    EXPECT_EQ(v.zeile(0).person->sichtbarerText(), u"Eva Roth-Berg"_s);
    EXPECT_EQ(v.zeile(0).richtig->text(), u"Eva Rothe"_s);
    EXPECT_EQ(v.vorschlaege().front().richtig, u"Eva Rothe"_s);

    // The meeting leaves the project: the corrections would hold for it alone.
    Session s = *sessions->session(meetingId);
    s.projectId.reset();
    sessions->applyFromSync(s);
    QCoreApplication::processEvents();
    EXPECT_EQ(test::kind<QLabel>(v, "bereichText")->text(), u"Ohne Projektzuordnung gelten Korrekturen nur für dieses Meeting."_s);
    // Without a project there is no participant list in which to look up the person id, so the
    // capsule goes while the row stays.
    EXPECT_TRUE(v.zeile(0).person->isHidden());
}

TEST_F(NameFixViewTest, OpeningPutsTheFocusIntoNoField)
{
    const Project p = projekt({korrektur(u"Efa Rot"_s, u"Eva Roth"_s, eva)});
    meeting(p.id);
    NameFixView& v = oeffne();
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // A field could still take the focus just after the window became active, so the event loop
    // runs a little longer before the check.
    QTest::qWait(20);
    // focusWidget() names the child of the window that has or would get the keyboard. Null
    // therefore rules out all fields, not just the one of the row below.
    EXPECT_EQ(v.focusWidget(), nullptr);
    EXPECT_FALSE(v.zeile(0).falsch->hasFocus());
}

TEST_F(NameFixViewTest, ManualRowsDecideTheApplyButtonAndReturnApplies)
{
    meeting(std::nullopt);
    NameFixView& v = oeffne();
    v.show();
    EXPECT_EQ(test::kind<QLabel>(v, "bereichText")->text(), u"Ohne Projektzuordnung gelten Korrekturen nur für dieses Meeting."_s);
    EXPECT_TRUE(v.vorschlaege().empty());
    EXPECT_FALSE(test::kind<QLabel>(v, "leerText")->isHidden());
    EXPECT_FALSE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled());

    test::kind<QPushButton>(v, "hinzufuegenKnopf")->click();
    ASSERT_EQ(v.vorschlaege().size(), 1u);
    const NameFixView::Zeile& z = v.zeile(0);
    EXPECT_TRUE(v.vorschlaege()[0].neu);
    EXPECT_TRUE(z.gespeichert->isHidden());
    EXPECT_TRUE(z.person->isHidden());
    EXPECT_TRUE(test::kind<QLabel>(v, "leerText")->isHidden());
    EXPECT_EQ(z.falsch->placeholderText(), u"falsch (wie im Transkript)"_s);
    EXPECT_EQ(z.richtig->placeholderText(), u"richtig"_s);
    EXPECT_FALSE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled()) << "both sides empty";
    QTest::keyClicks(z.falsch, u"Efa"_s);
    EXPECT_FALSE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled()) << "right side empty";
    QTest::keyClicks(z.richtig, u"Eva"_s);
    EXPECT_TRUE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled());
    z.aktiv->click();
    EXPECT_FALSE(v.vorschlaege()[0].aktiv);
    EXPECT_FALSE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled()) << "switched off";
    EXPECT_DOUBLE_EQ(deckkraft(z), 0.45);
    QTest::keyClick(z.richtig, Qt::Key_Return);
    EXPECT_TRUE(v.isVisible()) << "Return does nothing while nothing applies";
    EXPECT_EQ(gespeichert().title, u"Abstimmung mit Efa Rot"_s);

    z.aktiv->click();
    EXPECT_DOUBLE_EQ(deckkraft(z), 1.0);
    // Taken before applying, so that the equal value at the end shows that the project store was
    // not written to.
    const qint64 projekteVorher = projects->changeCounter();
    QTest::keyClick(z.richtig, Qt::Key_Return);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // Without a project only the meeting changes.
    const Session g = gespeichert();
    // The correction Efa to Eva also hits the name inside a longer text: "Efa Rot" becomes "Eva
    // Rot", while Rot has no row and stays.
    EXPECT_EQ(g.title, u"Abstimmung mit Eva Rot"_s);
    EXPECT_EQ(g.segments[1].text, u"Jahn Berk: Hallo Eva."_s);
    EXPECT_TRUE(g.syncDirty);
    EXPECT_EQ(projects->changeCounter(), projekteVorher);
}

TEST_F(NameFixViewTest, ApplyRewritesEveryTextOfTheMeetingAndRemembersTheRowsAtTheProject)
{
    // The right side lacks its last letter on purpose: the test completes it to "Eva Roth" in the
    // sheet and expects the stored entry to follow.
    const NamensKorrektur efa = korrektur(u"Efa Rot"_s, u"Eva Rot"_s, eva);
    const NamensKorrektur berk = korrektur(u"Berk"_s, u"Berg"_s, jan);
    const NamensKorrektur efaKurz = korrektur(u"Efa"_s, u"Eva"_s);
    const NamensKorrektur jahn = korrektur(u"Jahn"_s, u"Jon"_s, jan);
    const Project p = projekt({efa, berk, efaKurz, jahn});
    meeting(p.id);
    meeting(p.id, andererId);
    NameFixView& v = oeffne();
    ASSERT_EQ(v.vorschlaege().size(), 4u);

    // Only the right name of a stored row changes: stored in place, participant kept.
    v.zeile(0).richtig->setText(u"Eva Roth"_s);
    // A stored row switched off is neither applied nor removed.
    v.zeile(1).aktiv->setChecked(false);
    // A changed misheard name is a second correction; the old one stays.
    v.zeile(2).falsch->setText(u"Efah"_s);
    // A new row whose misheard name differs from a stored one only in letter case updates it.
    v.zeile(3).aktiv->setChecked(false);
    test::kind<QPushButton>(v, "hinzufuegenKnopf")->click();
    v.zeile(4).falsch->setText(u"JAHN"_s);
    v.zeile(4).richtig->setText(u"Jan"_s);
    test::kind<QPushButton>(v, "hinzufuegenKnopf")->click(); // left empty: not applicable, not stored

    const qint64 vorher = sessions->changeCounter();
    test::kind<QPushButton>(v, "anwendenKnopf")->click();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // The counter rises by exactly one, so the title, segments, analysis and protocol go into the
    // store as one change and not text by text.
    EXPECT_EQ(sessions->changeCounter(), vorher + 1);

    const Project gp = gespeichertesProjekt(p.id);
    EXPECT_TRUE(gp.syncDirty);
    // Row 0 is updated in place. Rows 1 and 2 stand as they were stored. The entry Jahn takes Jan
    // from the row JAHN but keeps its own spelling. Efah is added at the end, and the empty row
    // leaves no trace.
    EXPECT_EQ(paare(gp.korrekturen), (std::vector<std::pair<QString, QString>>{
                                         {u"Efa Rot"_s, u"Eva Roth"_s}, {u"Berk"_s, u"Berg"_s}, {u"Efa"_s, u"Eva"_s},
                                         {u"Jahn"_s, u"Jan"_s}, {u"Efah"_s, u"Eva"_s}}));
    EXPECT_EQ(gp.korrekturen[0].id, efa.id);
    EXPECT_EQ(gp.korrekturen[0].personId, eva);
    // Compared as a whole, since neither switching a row off nor typing another misheard name into
    // it may alter the stored entry.
    EXPECT_EQ(gp.korrekturen[1], berk);
    EXPECT_EQ(gp.korrekturen[2], efaKurz);
    // The row JAHN was added by hand and names no participant. The stored entry it updates still
    // keeps its id and its link to jan.
    EXPECT_EQ(gp.korrekturen[3].id, jahn.id);
    EXPECT_EQ(gp.korrekturen[3].personId, jan);

    // Every text the engine lists, read back from sessions.json.
    const Session g = gespeichert();
    EXPECT_TRUE(g.syncDirty);
    EXPECT_EQ(g.title, u"Abstimmung mit Eva Roth"_s);
    // Two rows meet in this line: "Efa Rot" becomes "Eva Roth", and JAHN matches "Jahn" in spite
    // of the letter case and turns it into "Jan".
    EXPECT_EQ(g.segments[0].text, u"Eva Roth: Guten Tag, Jan."_s);
    // Only "Jahn" changes here. "Berk" stays because its row is switched off, and the lone "Efa"
    // stays because its row now looks for "Efah".
    EXPECT_EQ(g.segments[1].text, u"Jan Berk: Hallo Efa."_s);
    ASSERT_TRUE(g.analysis);
    EXPECT_EQ(g.analysis->titel, u"Abstimmung Eva Roth"_s);
    EXPECT_EQ(g.analysis->summary, u"Eva Roth und Jan Berk stimmen die Fassade ab."_s);
    EXPECT_EQ(g.analysis->teilnehmer, (std::vector<QString>{u"Eva Roth"_s, u"Jan Berk"_s}));
    EXPECT_EQ(g.analysis->todos[0].owner, u"Jan Berk"_s);
    EXPECT_EQ(g.analysis->themen[0].titel, u"Efa Rot"_s) << "topics stay";
    ASSERT_TRUE(g.protokoll);
    EXPECT_EQ(g.protokoll->teilnehmende, u"Eva Roth, Jan Berk"_s);
    EXPECT_EQ(g.protokoll->todos[0].verantwortlich, u"Jan Berk"_s);
    EXPECT_EQ(g.protokoll->hinweis, u"Efa Rot"_s);
    EXPECT_EQ(g.notes, u"Efa Rot anrufen"_s);
    // The sheet rewrites only its own meeting.
    EXPECT_EQ(gespeichert(andererId).title, u"Abstimmung mit Efa Rot"_s);
}

TEST_F(NameFixViewTest, StoredRowsAppliedUnchangedStillSaveTheProject)
{
    const Project p = projekt({korrektur(u"Efa Rot"_s, u"Eva Roth"_s, eva)});
    meeting(p.id);
    const qint64 vorher = projects->changeCounter();
    // Calls the sheet's method directly, without showing the sheet or pressing the button.
    oeffne().anwenden();
    // The project counts as changed although its list of corrections stays equal, so applying
    // alone is enough to mark it for the sync.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    const Project gp = gespeichertesProjekt(p.id);
    EXPECT_EQ(gp.korrekturen, p.korrekturen);
    EXPECT_TRUE(gp.syncDirty);
    EXPECT_EQ(gespeichert().title, u"Abstimmung mit Eva Roth"_s);
}

TEST_F(NameFixViewTest, ProposalShowsProgressAndAppendsOnlyNewNames)
{
    const Project p = projekt({korrektur(u"Efa Rot"_s, u"Eva Roth"_s, eva)});
    meeting(p.id);
    // The first proposal repeats the stored row in other letter case and has to be dropped. The
    // second names a participant, the third gives null for the person. One stored row and two new
    // ones make the three rows expected below.
    server->antworten({antwort(uR"({"falsch": "efa rot", "richtig": "Eva Roth"},
                                   {"falsch": "Jahn Berk", "richtig": "Jan Berg", "person": "Jan Berg"},
                                   {"falsch": "Efa", "richtig": "Eva", "person": null})"_s,
                                 30)});
    NameFixView& v = oeffne();
    ASSERT_FALSE(test::kind<KIStart>(v, "kiStart")->isHidden());
    EXPECT_TRUE(test::kind<KIStart>(v, "kiStart")->knopf()->isEnabled());
    test::kind<KIStart>(v, "kiStart")->knopf()->click();
    // The test runs no event loop between the click and these checks, so the answer cannot have
    // been taken in yet and the loading state can be read without a race.
    EXPECT_TRUE(v.gestartet());
    EXPECT_TRUE(v.laedt());
    EXPECT_TRUE(test::kind<KIStart>(v, "kiStart")->isHidden());
    EXPECT_FALSE(test::kind<QWidget>(v, "ladeZeile")->isHidden());
    EXPECT_TRUE(test::kind<QScrollArea>(v, "liste")->isHidden());
    EXPECT_FALSE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled()) << "disabled while the AI runs";
    EXPECT_TRUE(test::kind<QPushButton>(v, "schliessenKnopf")->isEnabled());
    // Keeps the event loop running so that the answer can arrive, and returns as soon as loading
    // ends; the 20 seconds are only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.laedt(); }, 20000));

    EXPECT_TRUE(test::kind<QWidget>(v, "ladeZeile")->isHidden());
    EXPECT_FALSE(test::kind<QScrollArea>(v, "liste")->isHidden());
    EXPECT_TRUE(test::kind<KIStart>(v, "kiStart")->isHidden()) << "one proposal per opening";
    EXPECT_FALSE(v.fehler());
    ASSERT_EQ(v.vorschlaege().size(), 3u);
    EXPECT_FALSE(v.vorschlaege()[0].neu);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(v.vorschlaege()[i].neu);
        EXPECT_TRUE(v.vorschlaege()[i].aktiv);
        EXPECT_TRUE(v.zeile(i).gespeichert->isHidden());
    }
    EXPECT_EQ(v.zeile(1).falsch->text(), u"Jahn Berk"_s);
    // The answer carries a name, not an id; the capsule shows that the name was matched to a
    // participant of the project.
    EXPECT_EQ(v.zeile(1).person->sichtbarerText(), u"Jan Berg"_s);
    EXPECT_EQ(v.zeile(2).falsch->text(), u"Efa"_s);
    EXPECT_TRUE(v.zeile(2).person->isHidden());
    EXPECT_TRUE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled());

    // The request: the transcript lines without time marks, the team and the project's knowledge.
    const auto doc = JsonDocument::parse(server->anfragen().back().body);
    // Reads the body of the last request the server received, that is, what was really sent.
    ASSERT_TRUE(doc);
    QString user;
    // Picks the message with the user role, as the list may hold others. If there is none, user
    // stays empty and the checks below fail.
    for (const JsonValue& m : doc->root()["messages"].elements())
        if (m["role"].toString() == u"user"_s)
            user = m["content"].toString().value_or(QString());
    EXPECT_TRUE(user.contains(u"- Eva Roth\n- Jan Berg"_s)) << user.toStdString();
    EXPECT_TRUE(user.contains(u"Bauvorhaben Kontorhaus"_s));
    EXPECT_TRUE(user.endsWith(u"TRANSKRIPT:\nEfa Rot: Guten Tag, Jahn.\nJahn Berk: Hallo Efa."_s)) << user.toStdString();
}

TEST_F(NameFixViewTest, FailedProposalShowsTheReasonAndKeepsTheRows)
{
    meeting(std::nullopt);
    server->antworten({test::LLMTestServer::fehler(500)});
    NameFixView& v = oeffne();
    // The row is typed before the AI starts, to show that a failed proposal does not cost the user
    // what was entered by hand.
    test::kind<QPushButton>(v, "hinzufuegenKnopf")->click();
    v.zeile(0).falsch->setText(u"Efa"_s);
    test::kind<KIStart>(v, "kiStart")->knopf()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.laedt(); }, 20000));
    ASSERT_TRUE(v.fehler());
    EXPECT_TRUE(v.fehler()->startsWith(u"KI-Vorschläge fehlgeschlagen: "_s)) << v.fehler()->toStdString();
    EXPECT_TRUE(v.fehler()->endsWith(u" — manuelle Korrekturen sind trotzdem möglich."_s));
    // The fixed opening has 30 characters and the fixed ending 46, together 76. More than 80 is
    // only reached if at least five characters of a reason stand between them.
    EXPECT_GT(v.fehler()->size(), 80) << "the client's reason stands between";
    EXPECT_FALSE(test::kind<QLabel>(v, "fehlerLabel")->isHidden());
    EXPECT_EQ(test::kind<QLabel>(v, "fehlerLabel")->text(), *v.fehler());
    EXPECT_TRUE(test::kind<KIStart>(v, "kiStart")->isHidden()) << "no second attempt";
    ASSERT_EQ(v.vorschlaege().size(), 1u);
    EXPECT_EQ(v.zeile(0).falsch->text(), u"Efa"_s);
    // Without a project the AI gets no team.
    EXPECT_TRUE(server->anfragen().back().body.contains("TEAMLISTE: (keine hinterlegt)"));
}

TEST_F(NameFixViewTest, AnswerAfterClosingAndApplyAfterDeletionChangeNothing)
{
    const Project p = projekt();
    meeting(p.id);
    server->antworten({antwort(uR"({"falsch": "Efa", "richtig": "Eva"})"_s)});
    NameFixView& v = oeffne();
    v.show();
    test::kind<KIStart>(v, "kiStart")->knopf()->click();
    // Closes the sheet while the request is still under way. v stays usable because the fixture
    // owns the sheet until the next oeffne().
    test::kind<QPushButton>(v, "schliessenKnopf")->click();
    EXPECT_EQ(v.result(), QDialog::Rejected);
    // The closed sheet is not deleted here: it would show what arrived.
    ASSERT_TRUE(test::warteBis([&] { return server->anfragen().size() == 1; }, 5000));
    // Empty rows at a single moment would prove little, as the answer may still be on its way. The
    // rows are therefore watched for 800 ms after the request has reached the server.
    EXPECT_TRUE(test::bleibt([&] { return v.vorschlaege().empty(); }, 800)) << "the answer is dropped";
    EXPECT_TRUE(gespeichertesProjekt(p.id).korrekturen.empty());
    EXPECT_EQ(gespeichert().title, u"Abstimmung mit Efa Rot"_s);

    // The meeting is deleted while a second sheet is open: nothing is written, the sheet stays.
    NameFixView& w = oeffne();
    w.show();
    test::kind<QPushButton>(w, "hinzufuegenKnopf")->click();
    w.zeile(0).falsch->setText(u"Efa"_s);
    w.zeile(0).richtig->setText(u"Eva"_s);
    sessions->remove(*sessions->session(meetingId));
    // Read after the removal, so that only a write caused by applying could move it.
    const qint64 vorher = projects->changeCounter();
    test::kind<QPushButton>(w, "anwendenKnopf")->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(sessions->session(meetingId), nullptr);
    EXPECT_EQ(projects->changeCounter(), vorher);
    test::kind<KIStart>(w, "kiStart")->knopf()->click();
    EXPECT_FALSE(w.laedt()) << "no proposal without the meeting";
}

TEST_F(NameFixViewTest, AIStartRowFollowsTheSwitchAndTheConfiguration)
{
    meeting(std::nullopt);
    // The first two flags set up the case, the switch for the AI and the key. The last two are
    // what is expected: whether the start row is shown and whether its button is enabled.
    struct Fall {
        const char* name;
        bool kiAn;
        bool schluessel;
        bool zeile;
        bool knopf;
    };
    // The switch alone decides about the row, and the key then decides about the button: on with a
    // key gives an enabled button, on without a key a disabled one, and off gives no row even
    // though a key is saved.
    for (const Fall& f : {Fall{"an, konfiguriert", true, true, true, true}, Fall{"an, ohne LLM", true, false, true, false},
                          Fall{"aus", false, true, false, false}}) {
        SCOPED_TRACE(f.name);
        KI::aktivDefault.write(UserDefaults::shared(), f.kiAn);
        konfigurieren(f.schluessel);
        // Built after the switch and the settings are written, so each case checks what a newly
        // opened sheet makes of them.
        NameFixView& v = oeffne();
        EXPECT_EQ(!test::kind<KIStart>(v, "kiStart")->isHidden(), f.zeile);
        // With the row hidden the state of its button is not checked, so the last flag has no
        // effect in the case "aus".
        if (f.zeile) {
            EXPECT_EQ(test::kind<KIStart>(v, "kiStart")->knopf()->isEnabled(), f.knopf);
        }
        // Correcting by hand works in every case.
        test::kind<QPushButton>(v, "hinzufuegenKnopf")->click();
        v.zeile(0).falsch->setText(u"Jahn"_s);
        v.zeile(0).richtig->setText(u"Jan"_s);
        EXPECT_TRUE(test::kind<QPushButton>(v, "anwendenKnopf")->isEnabled());
    }
}

} // namespace
} // namespace kx
