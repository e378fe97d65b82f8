/*
 * Tests the sheet that turns a meeting's open action items and recommendations into project tasks,
 * and AI-recognised statements about existing tasks into suggestions. The fixture puts a project
 * and a meeting into real stores, opens the sheet on them and lets a loopback server answer the
 * search. The tests then work the sheet through its own switches, menus and buttons and read the
 * outcome back from a new store. Project and meeting must be stored before the sheet is opened,
 * and opening another one destroys the sheet before it.
 */
#include "ai/Config.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/MessageBar.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/SessionDetail.h"
#include "MeetingSeite.h"
#include "ui/meeting/UebernahmeZeile.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "BeispielMeeting.h"
#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace ui_test;

using namespace Qt::StringLiterals;
using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

using ui_test::meetingId;

// The id is set here so that tests can recognise the task after it was renamed or moved. No number
// is given; the tests expect one to be assigned when the project is stored.
ProjektAufgabe aufgabe(const QString& titel, Art art = Art::task, Status status = Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    a.createdAt = Date::now();
    return a;
}

// The numbers are positions in the list of open tasks sent with the request, here 0 for Fundament
// and 1 for Dach. Of the four entries two survive: number 2 lies outside the list, and the last
// entry names task 0 a second time with a type that leads to no suggestion.
QString rueckmeldungAntwort()
{
    return uR"({"kandidaten": [
        {"nummer": 1, "typ": "verzoegerung", "aussage": "Dach verschiebt sich um eine Woche", "restaufwand_pt": 2.5},
        {"nummer": 0, "typ": "erledigt"},
        {"nummer": 2, "typ": "erledigt"},
        {"nummer": 0, "typ": "statuswechsel"}]})"_s;
}

// The rows of one of the sheet's lists, top first.
std::vector<UebernahmeZeile*> zeilenIn(const QWidget& v, const QString& liste)
{
    // A missing list gives an empty result and no failure, so callers check the size before they
    // index. The cast below is unchecked and relies on these lists holding nothing but
    // UebernahmeZeile rows.
    std::vector<UebernahmeZeile*> zeilen;
    if (auto* l = v.findChild<ZeilenListe*>(liste))
        for (QWidget* w : l->zeilen())
            zeilen.push_back(static_cast<UebernahmeZeile*>(w));
    return zeilen;
}
std::vector<UebernahmeZeile*> kandidatZeilen(const QWidget& v)
{
    return zeilenIn(v, u"kandidatenListe"_s);
}
std::vector<UebernahmeZeile*> rueckmeldungZeilen(const QWidget& v)
{
    return zeilenIn(v, u"rueckmeldungListe"_s);
}
QString untertitel(const QWidget& v)
{
    auto* l = v.findChild<QLabel*>(u"sheetUntertitel"_s);
    return l ? l->text() : QString();
}

// A label with exactly this text is shown.
bool zeigt(const QWidget& w, const QString& text)
{
    const auto labels = w.findChildren<QLabel*>();
    // isVisible() also requires the sheet itself to be shown, which oeffne() takes care of.
    return std::ranges::any_of(labels, [&](QLabel* l) { return l->isVisible() && l->text() == text; });
}

class MeetingUebernahmeViewTest : public test::IsolatedTest {
protected:
    // The server has to exist before the settings are saved, because they contain its address. The
    // clock stands at 6 March 2026, one day after the sample meeting, so dates don't depend on the
    // day of the run.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        server = std::make_unique<test::LLMTestServer>();
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
        sessions = std::make_unique<SessionStore>();
        projects = std::make_unique<ProjectStore>();
    }
    // The sheet goes first because it was built on both stores, and the stores go before the
    // isolated environment is taken down.
    void TearDown() override
    {
        sheet.reset();
        projects.reset();
        sessions.reset();
        server.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // A project with two gates (the first released) and one participant.
    Project projekt(std::vector<ProjektAufgabe> aufgaben = {})
    {
        Project p = projects->create(u"Nordbau"_s);
        // With the first gate released, Rohbau is the gate the sheet proposes for action items;
        // several tests rely on this default.
        p.gates = {{.id = QUuid::createUuid(), .name = u"Planung"_s, .freigegeben = true, .reihenfolge = 0},
                   {.id = QUuid::createUuid(), .name = u"Rohbau"_s, .reihenfolge = 1}};
        p.beteiligte = {{.id = QUuid::createUuid(), .name = u"Eva Roth"_s}};
        p.aufgaben = std::move(aufgaben);
        projects->update(p);
        // Returns the stored project and not the local p, so that the caller sees what the store
        // made of it on saving.
        return *projects->project(p.id);
    }
    // The id is fixed, so a test works on one meeting, and a further call puts the full sample
    // back under the same id.
    Session meeting(const std::optional<QString>& projectId)
    {
        Session s;
        s.id = meetingId;
        s.title = u"Baubesprechung"_s;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        s.status = SessionStatus::analyzed;
        s.projectId = projectId;
        s.segments = {{.start = 0, .end = 4, .text = u"Eva: Das Fundament ist fertig."_s},
                      {.start = 4, .end = 9, .text = u"Jan: Das Dach dauert länger."_s}};
        Analysis a;
        // Three of these four entries become candidates: the two open action items and the
        // recommendation. The finished item is there to show that it is left out.
        a.todos = {{.id = QUuid::createUuid(), .aufgabe = u"Gerüst bestellen"_s, .owner = u"Eva Roth"_s},
                   {.id = QUuid::createUuid(), .aufgabe = u"Statiker anrufen"_s},
                   {.id = QUuid::createUuid(), .aufgabe = u"Schon erledigt"_s, .done = true}};
        a.empfehlungen = {u"Winterbau vorbereiten"_s};
        s.analysis = a;
        sessions->add(s);
        return s;
    }
    // Replaces the sheet from an earlier call, so a reference returned before must not be used
    // afterwards.
    MeetingUebernahmeView& oeffne()
    {
        sheet = std::make_unique<MeetingUebernahmeView>(meetingId, *sessions, *projects);
        sheet->show();
        return *sheet;
    }
    Project gespeichert(const QString& id)
    {
        // Flushing first makes the new store read the current state, so the tests check what was
        // written and not what is still in memory.
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        return p ? *p : Project{};
    }
    static std::vector<QString> titel(const Project& p)
    {
        std::vector<QString> t;
        for (const ProjektAufgabe& a : p.aufgaben)
            t.push_back(a.titel);
        return t;
    }
    // Points into the project passed in, which must outlive the result; null if no task has this
    // title.
    static const ProjektAufgabe* mitTitel(const Project& p, const QString& titel)
    {
        auto it = std::ranges::find(p.aufgaben, titel, &ProjektAufgabe::titel);
        return it == p.aufgaben.end() ? nullptr : &*it;
    }

    // Members are destroyed in reverse order, so even without TearDown() the sheet would go before
    // the stores it uses.
    std::unique_ptr<test::LLMTestServer> server;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<MeetingUebernahmeView> sheet;
};

TEST_F(MeetingUebernahmeViewTest, ChosenCandidatesBecomeNumberedTasksAndAreNotOfferedAgain)
{
    const Project p = projekt({aufgabe(u"Bestand"_s)});
    meeting(p.id);
    MeetingUebernahmeView& v = oeffne();
    EXPECT_EQ(untertitel(v),
              u"Projekt: \u2068Nordbau\u2069 · Alles einzeln abwählbar; nichts passiert ohne „Übernehmen“."_s);
    EXPECT_EQ(test::kind<QLabel>(v, "kandidatenKopf")->text(), u"Aufgaben-Kandidaten (3)"_s);
    const auto zeilen = kandidatZeilen(v);
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0]->titel(), u"Gerüst bestellen"_s);
    EXPECT_EQ(zeilen[0]->marken(), (QStringList{u"Eva Roth"_s, u"Rohbau"_s}));
    EXPECT_EQ(zeilen[2]->titel(), u"Winterbau vorbereiten"_s);
    // A recommendation has no owner and gets no gate by default, and it starts switched off,
    // unlike the action items.
    EXPECT_EQ(zeilen[2]->marken(), QStringList{u"Kein Gate"_s});
    EXPECT_FALSE(test::kind<QCheckBox>(zeilen[2], "schalter")->isChecked());

    // The second item is switched off, the first goes to no gate, the recommendation is switched on.
    test::kind<QCheckBox>(zeilen[1], "schalter")->click();
    // Emitted by hand so that whatever prepares the menu on opening runs without a popup. The
    // entries are then "no gate" at 0, Planung at 1 and Rohbau at 2.
    Q_EMIT test::kind<QMenu>(zeilen[0], "gateMenu")->aboutToShow();
    const QList<QAction*> gates = test::kind<QMenu>(zeilen[0], "gateMenu")->actions();
    ASSERT_EQ(gates.size(), 3);
    EXPECT_EQ(gates[2]->text(), u"Rohbau"_s);
    gates[0]->trigger();
    EXPECT_EQ(test::kind<Kapsel>(zeilen[0], "gateKapsel")->sichtbarerText(), u"Kein Gate"_s);
    test::kind<QCheckBox>(zeilen[2], "schalter")->click();
    const qint64 vorher = projects->changeCounter();
    QTest::keyClick(&v, Qt::Key_Return); // the default button

    EXPECT_EQ(v.result(), QDialog::Accepted);
    // The tasks are stored in one single change; saving them one by one would raise the counter by
    // two.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    const Project g = gespeichert(p.id);
    EXPECT_EQ(titel(g), (std::vector<QString>{u"Bestand"_s, u"Gerüst bestellen"_s, u"Winterbau vorbereiten"_s}));
    const ProjektAufgabe& neu = g.aufgaben[1];
    // New numbers continue above the existing ones, in the order of the candidates.
    EXPECT_GT(neu.nummer, g.aufgaben[0].nummer);
    EXPECT_GT(g.aufgaben[2].nummer, neu.nummer);
    EXPECT_FALSE(neu.gateId);
    EXPECT_EQ(neu.verantwortlichId, p.beteiligte[0].id);
    EXPECT_EQ(neu.herkunftSessionId, meetingId);
    // The link back to the action item. A recommendation is plain text without an id, which is why
    // the reopened sheet can drop the first but merely mark the second as similar.
    EXPECT_EQ(neu.herkunftTodoId, sessions->session(meetingId)->analysis->todos[0].id);
    EXPECT_EQ(g.aufgaben[2].art, Art::topic);
    EXPECT_TRUE(g.syncDirty);

    // Opened again: the taken-over item is gone, the recommendation comes back as known.
    MeetingUebernahmeView& wieder = oeffne();
    const auto k = wieder.kandidaten();
    // "Statiker anrufen" was switched off and not taken over, so it is offered again, with the
    // default gate.
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].titel, u"Statiker anrufen"_s);
    EXPECT_EQ(k[0].gateId, p.gates[1].id);
    EXPECT_EQ(k[1].titel, u"Winterbau vorbereiten"_s);
    EXPECT_TRUE(k[1].dublette);
    EXPECT_EQ(kandidatZeilen(wieder)[1]->marken().front(), u"ähnlich schon im Board"_s);
}

// While open, the sheet follows its project and meeting (a sync, another
// screen): names, gates and candidates as stored now, with what the user
// switched and picked kept; a picked gate the project no longer has gives
// way to the default.
TEST_F(MeetingUebernahmeViewTest, FollowsTheProjectAndMeetingAndKeepsTheUsersChoices)
{
    Project p = projekt();
    Session s = meeting(p.id);
    MeetingUebernahmeView& v = oeffne();
    // One choice of each kind is made before the data changes: the second candidate is switched
    // off and the first gets a gate other than the default.
    test::kind<QCheckBox>(kandidatZeilen(v)[1], "schalter")->click();
    Q_EMIT test::kind<QMenu>(kandidatZeilen(v)[0], "gateMenu")->aboutToShow();
    test::kind<QMenu>(kandidatZeilen(v)[0], "gateMenu")->actions().at(1)->trigger(); // "Planung"
    ASSERT_EQ(v.kandidaten()[0].gateId, p.gates[0].id);

    p.name = u"Nordbau West"_s;
    p.gates[1].name = u"Rohbau Ost"_s;
    projects->applyFromSync(p);
    s.analysis->todos[0].aufgabe = u"Gerüst heute bestellen"_s;
    sessions->applyFromSync(s);
    // The refill is expected once the event loop has turned, not inside applyFromSync() itself.
    QCoreApplication::processEvents();
    // The literal contains the same isolate marks as in the test above, typed as invisible
    // characters; retyping the text would lose them.
    EXPECT_EQ(untertitel(v),
              u"Projekt: ⁨Nordbau West⁩ · Alles einzeln abwählbar; nichts passiert ohne „Übernehmen“."_s);
    auto zeilen = kandidatZeilen(v);
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0]->titel(), u"Gerüst heute bestellen"_s);
    // The picked gate survives although the candidate's title changed, so a choice must not be
    // tied to the title.
    EXPECT_EQ(zeilen[0]->marken(), (QStringList{u"Eva Roth"_s, u"Planung"_s}));
    // This candidate was never given a gate by hand and therefore shows the default under its new
    // name.
    EXPECT_EQ(zeilen[1]->marken(), QStringList{u"Rohbau Ost"_s});
    EXPECT_FALSE(v.kandidaten()[1].aktiv);
    EXPECT_FALSE(test::kind<QCheckBox>(zeilen[1], "schalter")->isChecked());

    // The picked gate goes: the candidate takes the default again.
    p.gates.erase(p.gates.begin());
    // After the erase p.gates[0] is "Rohbau Ost", the gate compared with below.
    projects->applyFromSync(p);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.kandidaten()[0].gateId, p.gates[0].id);
    EXPECT_EQ(kandidatZeilen(v)[0]->marken(), (QStringList{u"Eva Roth"_s, u"Rohbau Ost"_s}));
}

// A refill after one action item changed updates that row in place and leaves the others as they are.
TEST_F(MeetingUebernahmeViewTest, RefillKeepsEveryRowAndShowsTheChangedCandidate)
{
    const Project p = projekt();
    Session s = meeting(p.id);
    MeetingUebernahmeView& v = oeffne();
    const auto vorher = kandidatZeilen(v);
    ASSERT_EQ(vorher.size(), 3u);
    // A QPointer turns null when its row is deleted. Comparing bare addresses would not be enough,
    // since a new row could be created at the address of an old one.
    std::vector<QPointer<UebernahmeZeile>> gehalten(vorher.begin(), vorher.end());

    s.analysis->todos[1].aufgabe = u"Statiker heute anrufen"_s;
    s.analysis->todos[1].owner = u"Eva Roth"_s;
    sessions->update(s);
    // Called directly, so the rows are compared right after the refill, without a turn of the
    // event loop.
    v.aufbereiten();

    const auto nachher = kandidatZeilen(v);
    ASSERT_EQ(nachher.size(), 3u);
    for (std::size_t i = 0; i < nachher.size(); ++i) {
        ASSERT_TRUE(gehalten[i]) << i;
        EXPECT_EQ(nachher[i], gehalten[i].data()) << i;
    }
    EXPECT_EQ(nachher[1]->titel(), u"Statiker heute anrufen"_s);
    EXPECT_EQ(nachher[1]->marken(), (QStringList{u"Eva Roth"_s, u"Rohbau"_s}));
    EXPECT_EQ(nachher[0]->titel(), u"Gerüst bestellen"_s);

    // The switch of a kept row still reaches its own candidate.
    test::kind<QCheckBox>(nachher[1], "schalter")->click();
    // Compared with the checkbox and not with a fixed value: the point is that the row still
    // drives the candidate at its own position.
    EXPECT_EQ(v.kandidaten()[1].aktiv, test::kind<QCheckBox>(nachher[1], "schalter")->isChecked());
    EXPECT_TRUE(v.kandidaten()[0].aktiv);
}

TEST_F(MeetingUebernahmeViewTest, ApplyIsEnabledOnlyWhileSomethingIsSwitchedOn)
{
    // A project id without a project leaves the sheet with a dash for the name and no candidates,
    // although the meeting has open items.
    Session ohneAnalyse = meeting(u"19990101-000000"_s); // a project that does not exist
    MeetingUebernahmeView& fremd = oeffne();
    EXPECT_TRUE(untertitel(fremd).startsWith(u"Projekt: — · "_s));
    EXPECT_TRUE(fremd.kandidaten().empty());
    EXPECT_FALSE(test::kind<QPushButton>(fremd, "uebernehmenKnopf")->isEnabled());

    const Project p = projekt();
    // The same meeting now belongs to an existing project but has no analysis, a second way to an
    // empty list.
    ohneAnalyse.projectId = p.id;
    ohneAnalyse.analysis.reset();
    sessions->update(ohneAnalyse);
    MeetingUebernahmeView& leer = oeffne();
    EXPECT_TRUE(leer.kandidaten().empty());
    EXPECT_TRUE(zeigt(leer, u"Keine offenen ToDos/Empfehlungen im Meeting."_s));
    EXPECT_TRUE(test::kind<QLabel>(leer, "kandidatenKopf")->isHidden());
    EXPECT_FALSE(test::kind<QPushButton>(leer, "uebernehmenKnopf")->isEnabled());

    meeting(p.id);
    MeetingUebernahmeView& v = oeffne();
    EXPECT_TRUE(test::kind<QPushButton>(v, "uebernehmenKnopf")->isEnabled());
    // A click toggles, so rows already off must be skipped; clicking the recommendation would
    // switch it on and keep the button enabled.
    for (UebernahmeZeile* z : kandidatZeilen(v))
        if (test::kind<QCheckBox>(z, "schalter")->isChecked())
            test::kind<QCheckBox>(z, "schalter")->click();
    EXPECT_FALSE(test::kind<QPushButton>(v, "uebernehmenKnopf")->isEnabled());
    test::kind<QCheckBox>(kandidatZeilen(v)[1], "schalter")->click();
    EXPECT_TRUE(test::kind<QPushButton>(v, "uebernehmenKnopf")->isEnabled());
    test::kind<QPushButton>(v, "abbrechenKnopf")->click();
    EXPECT_EQ(v.result(), QDialog::Rejected);
    // Cancelling leaves the project without tasks even though a candidate was switched on.
    EXPECT_EQ(gespeichert(p.id).aufgaben.size(), 0u);
}

TEST_F(MeetingUebernahmeViewTest, FeedbackMapsToTheSentTasksAndApplyKeepsChangesMadeMeanwhile)
{
    const ProjektAufgabe fundament = aufgabe(u"Fundament"_s);
    const ProjektAufgabe dach = aufgabe(u"Dach"_s, Art::milestone);
    // A topic and an accepted task surround the open ones, so positions in the project (1 and 3)
    // differ from the numbers sent to the AI (0 and 1).
    const Project p = projekt({aufgabe(u"Offene Frage"_s, Art::topic), fundament,
                               aufgabe(u"Abgenommen"_s, Art::task, Status::abgenommen), dach});
    meeting(p.id);
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(rueckmeldungAntwort());
    // Holds the answer back long enough to look at the waiting state and to change the project in
    // between.
    langsam.ersteVerzoegerungMs = 800;
    server->antworten({langsam});
    MeetingUebernahmeView& v = oeffne();
    ASSERT_FALSE(test::kind<QPushButton>(v, "suchKnopf")->isHidden());
    EXPECT_EQ(test::kind<QPushButton>(v, "suchKnopf")->text(), u"Im Meeting erkennen (KI)"_s);

    QElapsedTimer uhr;
    uhr.start();
    test::kind<QPushButton>(v, "suchKnopf")->click();
    // The click must return well before the 800 ms of the answer, which shows that the search does
    // not block the interface.
    EXPECT_LT(uhr.elapsed(), 500);
    EXPECT_TRUE(v.sucheRueckmeldungen());
    EXPECT_EQ(test::kind<QPushButton>(v, "suchKnopf")->text(), u"KI vergleicht …"_s);
    EXPECT_FALSE(test::kind<QPushButton>(v, "suchKnopf")->isEnabled());
    EXPECT_FALSE(test::kind<QWidget>(v, "suchFortschritt")->isHidden());
    EXPECT_TRUE(test::kind<QPushButton>(v, "uebernehmenKnopf")->isEnabled());

    // While the answer is pending the sheet stays live, and a sync puts a new task first and retitles one.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // More than eight ticks of 20 ms take around 180 ms, so this normally ends while the answer is
    // still pending.
    EXPECT_TRUE(test::warteBis([&] { return ticks > 8; }, 3000)) << "the event loop kept turning";
    Project vomSync = *projects->project(p.id);
    vomSync.aufgaben.insert(vomSync.aufgaben.begin(), aufgabe(u"Neu vom Sync"_s));
    // With the new task in front, Fundament has moved from index 1 to index 2. An answer mapped by
    // its position in the current project would now hit the wrong task.
    vomSync.aufgaben[2].titel = u"Fundament Nord"_s;
    projects->applyFromSync(vomSync);

    ASSERT_TRUE(QTest::qWaitFor([&] { return v.rueckmeldungenGesucht(); }, 20000));
    EXPECT_FALSE(v.sucheRueckmeldungen());
    EXPECT_FALSE(v.fehler());
    EXPECT_TRUE(test::kind<QPushButton>(v, "suchKnopf")->isHidden());
    EXPECT_TRUE(test::kind<QWidget>(v, "suchFortschritt")->isHidden());
    EXPECT_FALSE(test::kind<QLabel>(v, "rueckmeldungHinweis")->isHidden());
    const QByteArray body = server->anfragen().back().body;
    // The body is JSON, so a line break in the prompt appears as a backslash followed by n. The
    // titles are those from before the sync.
    EXPECT_TRUE(body.contains("[0] Fundament\\n[1] Dach\\n")) << body.constData();
    EXPECT_FALSE(body.contains("Abgenommen"));
    EXPECT_TRUE(body.contains("Eva: Das Fundament ist fertig.\\nJan: Das Dach dauert"));

    const auto r = v.rueckmeldungen();
    ASSERT_EQ(r.size(), 2u);
    // The order is that of the answer, and the numbers were resolved to task ids: 1 is Dach and 0
    // is Fundament.
    EXPECT_EQ(r[0].aufgabeId, dach.id);
    EXPECT_EQ(r[1].aufgabeId, fundament.id);
    ASSERT_EQ(rueckmeldungZeilen(v).size(), 2u);
    EXPECT_EQ(rueckmeldungZeilen(v)[0]->marken(), (QStringList{u"Verzögerung"_s, u"Rest 2,5 PT"_s}));

    // Only the feedback is applied.
    for (UebernahmeZeile* z : kandidatZeilen(v))
        if (test::kind<QCheckBox>(z, "schalter")->isChecked())
            test::kind<QCheckBox>(z, "schalter")->click();
    test::kind<QPushButton>(v, "uebernehmenKnopf")->click();
    const Project g = gespeichert(p.id);
    // Order and titles are those of the synced project, so applying adds to the current state and
    // does not write back the one from when the sheet was opened.
    EXPECT_EQ(titel(g), (std::vector<QString>{u"Neu vom Sync"_s, u"Offene Frage"_s, u"Fundament Nord"_s,
                                              u"Abgenommen"_s, u"Dach"_s}));
    EXPECT_GT(mitTitel(g, u"Neu vom Sync"_s)->nummer, 0) << "the synced task is numbered on the save";
    ASSERT_EQ(g.vorschlaege.size(), 2u);
    EXPECT_EQ(g.vorschlaege[0].typ, PLVorschlag::Typ::verzoegerung);
    EXPECT_EQ(g.vorschlaege[0].aufgabeId, dach.id);
    EXPECT_EQ(g.vorschlaege[0].restaufwandPT, 2.5);
    EXPECT_EQ(g.vorschlaege[1].typ, PLVorschlag::Typ::statusaenderung);
    // "erledigt" in the answer does not close the task; it becomes a suggestion to move it to
    // zurAbnahme.
    EXPECT_EQ(g.vorschlaege[1].zielStatus, Status::zurAbnahme);
    EXPECT_EQ(g.vorschlaege[1].aufgabeId, fundament.id);
    // The text keeps the title that was sent to the AI, while the task itself is called "Fundament
    // Nord" by now.
    EXPECT_EQ(g.vorschlaege[1].beschreibung, u"Fundament"_s);
    EXPECT_EQ(g.vorschlaege[1].quelleLabel, u"Meeting „Baubesprechung“ · 5. März"_s);
}

TEST_F(MeetingUebernahmeViewTest, FailedSearchShowsItsReasonAndTasksStillApply)
{
    server->antworten({test::LLMTestServer::fehler(500)});
    const Project p = projekt({aufgabe(u"Fundament"_s)});
    meeting(p.id);
    MeetingUebernahmeView& v = oeffne();
    test::kind<QPushButton>(v, "suchKnopf")->click();
    // A failed search counts as finished too; otherwise this wait would run into its limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.rueckmeldungenGesucht(); }, 20000));
    ASSERT_TRUE(v.fehler());
    EXPECT_TRUE(v.fehler()->startsWith(u"Erkennung fehlgeschlagen: "_s)) << v.fehler()->toStdString();
    // Longer than the prefix alone, so an actual reason has to follow it.
    EXPECT_GT(v.fehler()->size(), u"Erkennung fehlgeschlagen: "_s.size());
    EXPECT_EQ(v.meldung()->text(), *v.fehler());
    EXPECT_TRUE(test::kind<QPushButton>(v, "suchKnopf")->isHidden());
    EXPECT_TRUE(v.rueckmeldungen().empty());
    EXPECT_TRUE(zeigt(v, u"Keine eindeutigen Aussagen zu offenen Aufgaben gefunden."_s));

    // The failed search must not stand in the way of the candidates: the two action items, on by
    // default, are still taken over.
    test::kind<QPushButton>(v, "uebernehmenKnopf")->click();
    EXPECT_EQ(titel(gespeichert(p.id)),
              (std::vector<QString>{u"Fundament"_s, u"Gerüst bestellen"_s, u"Statiker anrufen"_s}));
}

TEST_F(MeetingUebernahmeViewTest, SearchButtonFollowsTasksAiSwitchAndConfiguration)
{
    const Project ohneAufgaben = projekt();
    meeting(ohneAufgaben.id);
    // A project without tasks gives the search nothing to compare with, so the button is shown but
    // disabled.
    EXPECT_FALSE(test::kind<QPushButton>(oeffne(), "suchKnopf")->isEnabled());

    // Topics and accepted tasks only: the search runs with an empty list.
    Project nurThemen = ohneAufgaben;
    // The button asks whether the project has tasks, not whether any is open, so it stays enabled
    // here.
    nurThemen.aufgaben = {aufgabe(u"Thema"_s, Art::topic), aufgabe(u"Fertig"_s, Art::task, Status::abgenommen)};
    projects->update(nurThemen);
    server->antworten({test::LLMTestServer::openAI(uR"({"kandidaten": [{"nummer": 0, "typ": "thema"}]})"_s)});
    MeetingUebernahmeView& v = oeffne();
    ASSERT_TRUE(test::kind<QPushButton>(v, "suchKnopf")->isEnabled());
    EXPECT_TRUE(test::kind<QPushButton>(v, "suchKnopf")->toolTip().isEmpty());
    test::kind<QPushButton>(v, "suchKnopf")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.rueckmeldungenGesucht(); }, 20000));
    // The answer names number 0, but no task was sent under it, so the entry is dropped.
    EXPECT_TRUE(v.rueckmeldungen().empty());
    EXPECT_FALSE(server->anfragen().back().body.contains("[0]"));

    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, QString()}));
    // The changed settings are checked on a newly opened sheet; v no longer exists after this
    // line.
    MeetingUebernahmeView& ohneZugang = oeffne();
    EXPECT_FALSE(test::kind<QPushButton>(ohneZugang, "suchKnopf")->isEnabled());
    EXPECT_EQ(test::kind<QPushButton>(ohneZugang, "suchKnopf")->toolTip(),
              u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s);

    UserDefaults::shared().setBool(u"kiFunktionenAktiv"_s, false);
    // Switching the AI functions off hides the button, whereas missing tasks or missing access
    // only disable it.
    EXPECT_TRUE(test::kind<QPushButton>(oeffne(), "suchKnopf")->isHidden());
}

TEST_F(MeetingUebernahmeViewTest, ApplyWithTheMeetingGoneDoesNothingAndKeepsTheSheetOpen)
{
    const Project p = projekt();
    meeting(p.id);
    MeetingUebernahmeView& v = oeffne();
    // The event loop does not turn between this and the click, so a deferred update can't have
    // reached the sheet and applying has to notice the loss itself.
    sessions->remove(*sessions->session(meetingId));
    const qint64 vorher = projects->changeCounter();
    test::kind<QPushButton>(v, "uebernehmenKnopf")->click();
    EXPECT_TRUE(v.isVisible());
    // An unchanged counter shows that the project was not even saved again, which the empty task
    // list alone would not prove.
    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_TRUE(gespeichert(p.id).aufgaben.empty());
}

TEST_F(MeetingUebernahmeViewTest, MeetingPageOffersTheSheetOnlyForAProjectMeeting)
{
    // Declared before the pages, so these two are destroyed after the pages that were built on
    // them.
    PersonStore personen;
    RecordingController controller;
    const Project p = projekt();
    Session s = meeting(std::nullopt);
    SessionDetail seite(s, *sessions, *projects, personen, controller);
    seite.show();
    EXPECT_TRUE(uebernahmeKnopf(seite)->isHidden());
    aktionen(seite).assignProject(p.id);
    // The button appears once the page has followed the change made by assignProject().
    folgenLassen();
    ASSERT_FALSE(uebernahmeKnopf(seite)->isHidden());
    EXPECT_EQ(uebernahmeKnopf(seite)->text(), u"Ins Projekt übernehmen …"_s);
    uebernahmeKnopf(seite)->click();
    auto* offen = seite.findChild<MeetingUebernahmeView*>();
    ASSERT_NE(offen, nullptr);
    EXPECT_EQ(offen->kandidaten().size(), 3u);
    test::kind<QPushButton>(offen, "uebernehmenKnopf")->click();
    // Two tasks from three candidates, as the recommendation was left switched off.
    EXPECT_EQ(gespeichert(p.id).aufgaben.size(), 2u);

    // A link that names a project no more, as a stop in the project's deletion leaves it.
    Session verwaist = meeting(u"19990101-000000"_s);
    SessionDetail andere(verwaist, *sessions, *projects, personen, controller);
    andere.show();
    // A project id alone is not enough: the button stays hidden unless the project exists in the
    // store.
    EXPECT_TRUE(uebernahmeKnopf(andere)->isHidden());
}

} // namespace
} // namespace kx
