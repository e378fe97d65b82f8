/*
 * Checks the LLM runs on a project: evaluation with its triage, gate analysis, consolidation and
 * report. The fixture builds one project with four entries and two meetings. The tests queue
 * prepared answers, start runs, wait until the project's id has left the store's busy set, and
 * then compare the requests received, the live project, projects.json and what was told to the
 * screen. Starting a run returns before the answer is there, so several tests hold the answer back
 * and change or delete the project meanwhile. That is how they pin down what a late answer may
 * still touch.
 */
#include "ai/ProjektLaeufe.h"
#include "AufgabenBau.h"
#include "LLMTaskFixture.h"
#include "ai/AIError.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Warten.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using ai_test::aufgabe;

// The runs on a project against the loopback LLM service, with real stores
// that write projects.json.
class ProjektLaeufeTest : public test::LLMTaskTest {
protected:
    // The base set-up comes first, because the stores and the server belong to the environment it
    // prepares. The four entries take places 0 to 3, with the milestone at 3, and the prepared
    // answers address them by these numbers. Reordering them changes what the answers mean.
    void SetUp() override
    {
        LLMTaskTest::SetUp();
        projects = std::make_unique<ProjectStore>(Store::Laden::sofort);
        sessions = std::make_unique<SessionStore>(Store::Laden::sofort);
        personen = std::make_unique<PersonStore>(Store::Laden::sofort);
        empfaenger = std::make_unique<QObject>();
        Project p = projects->create(u"Neubau Halle"_s);
        p.aufgaben = {aufgabe(u"Statik prüfen"_s), aufgabe(u"Kran bestellen"_s), aufgabe(u"Fundament"_s),
                      aufgabe(u"Dach"_s, ProjektAufgabe::Art::milestone)};
        // p is a local copy, so the entries reach the store only through this update.
        projects->update(p);
        // Must be set before the meetings are added, since meeting() files each session under this
        // id.
        id = p.id;
        meeting(u"a"_s, 1, true);
        meeting(u"b"_s, 2, false);
    }
    void TearDown() override
    {
        // Tears down in the reverse order of creation: the receiver goes first, then the stores,
        // and the base environment last.
        empfaenger.reset();
        personen.reset();
        sessions.reset();
        projects.reset();
        LLMTaskTest::TearDown();
    }

    // Adds a session on the given day of March 2025, so tag 1 appears in the prompt as 2025-03-01.
    // An analysed meeting has only a summary, any other only one transcript segment. A prompt that
    // quotes "Wortlaut b" therefore shows that the transcript was used for the meeting without an
    // analysis.
    void meeting(const QString& sid, int tag, bool analysiert)
    {
        Session s;
        s.id = sid;
        s.title = u"Runde "_s + sid;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2025, 3, tag), QTime(10, 0)));
        s.status = analysiert ? SessionStatus::analyzed : SessionStatus::transcribed;
        s.projectId = id;
        if (analysiert) {
            s.analysis.emplace();
            s.analysis->summary = u"Zusammenfassung "_s + sid;
        } else {
            s.segments.push_back({.start = 0, .end = 2, .text = u"Wortlaut "_s + sid});
        }
        sessions->add(s);
    }

    ProjektLaeufe& laeufe() { return ProjektLaeufe::bei(*projects, *sessions, *personen); }
    ProjektLaeufe::Melder melder()
    {
        // A call without a text means that the error line is cleared. It is recorded as ∅, so that
        // clearing counts as an entry of its own and the order of clearing and messages can be
        // compared.
        return {.empfaenger = empfaenger.get(),
                .fehlerZeile = [this](const std::optional<QString>& t) { fehlerZeilen.append(t.value_or(u"∅"_s)); },
                .bericht = [this](const QString& t) { berichte.append(t); }};
    }
    // Looks the project up anew on each call and needs it to exist, so it must not be used after
    // the project was removed. Tests that compare before and after take a copy, because the
    // reference would show the changed state.
    const Project& live() { return *projects->project(id); }
    // The end of a run shows in its id leaving the busy set. This works for a deleted project too,
    // because the project itself is not looked up.
    bool fertig()
    {
        return test::warteBis([this] { return !projects->busy().contains(id); });
    }
    // Text of the second message in request i, counted from 0 across the whole test. Request i
    // must already have arrived. A body that does not parse gives an empty text, on which a search
    // for expected words fails.
    QString user(qsizetype i) const
    {
        const auto doc = JsonDocument::parse(server.anfragen().at(i).body);
        return doc ? doc->root()["messages"].elements().toVector().at(1)["content"].toString().value_or(QString())
                   : QString();
    }
    // The project as projects.json holds it.
    QJsonObject aufPlatte()
    {
        // Writes out pending changes first, otherwise the file could still hold the older state.
        // An unreadable file and an id not found both give an empty object, which the deletion
        // test uses as its sign that the project is gone.
        projects->flush();
        QFile f(projects->filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        for (const auto& v : QJsonDocument::fromJson(f.readAll()).array())
            if (v.toObject().value(u"id"_s).toString() == id)
                return v.toObject();
        return {};
    }
    // Starts a run and waits for its end. A failing ASSERT leaves only this helper, not the test
    // that called it, and it requires the return type void.
    void auswerten(bool force = false)
    {
        ASSERT_TRUE(laeufe().auswerten(id, force, melder()));
        ASSERT_TRUE(fertig());
    }
    // Builds a triage answer in which only status and risks can be flagged; the other seven areas
    // stay false. The reason is put into the JSON without escaping, so it must contain no
    // quotation marks or backslashes.
    static QString triage(bool status, bool risiken, const QString& grund)
    {
        return uR"({"begruendung":"%1","status":%2,"summary":false,"struktur":false,"governance":false,"beteiligte":false,"raci":false,"milestones":false,"risiken":%3,"topics_schritte":false})"_s
            .arg(grund, status ? u"true"_s : u"false"_s, risiken ? u"true"_s : u"false"_s);
    }

    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<PersonStore> personen;
    // Stands for the screen that started the run. Resetting it plays the user leaving that screen.
    std::unique_ptr<QObject> empfaenger;
    QString id;
    // Each call to the error line in order, with ∅ for clearing. Tests that start several runs
    // empty the list in between.
    QStringList fehlerZeilen;
    QStringList berichte;
};

TEST_F(ProjektLaeufeTest, FirstRunEvaluatesEverythingAndASecondWithoutChangesAsksNoOne)
{
    antworten({uR"({"status":"Im Plan","summary":"Alles gut"})"_s});
    auswerten();
    ASSERT_EQ(server.anfragen().size(), 1) << "no triage before the first evaluation";
    EXPECT_TRUE(user(0).contains(u"## Meeting 0 — Runde a (2025-03-01)"_s));
    EXPECT_TRUE(user(0).contains(u"## Meeting 1 — Runde b (2025-03-02)"_s));
    EXPECT_TRUE(user(0).contains(u"### Transkript\nWortlaut b"_s));
    EXPECT_EQ(fehlerZeilen, QStringList{u"∅"_s}) << "the start clears the error line, nothing else is said";
    EXPECT_EQ(live().lastTriage, u"Komplett-Auswertung (alle Bereiche)."_s);
    // The analysed and the merely transcribed meeting both count as read, which is what makes the
    // next run find nothing new.
    EXPECT_EQ(live().analyzedMeetingIds, (std::vector<QString>{u"a"_s, u"b"_s}));
    EXPECT_EQ(live().wissensFingerprint, live().currentWissensFingerprint());
    ASSERT_TRUE(live().analysis);
    EXPECT_EQ(live().analysis->status, u"Im Plan"_s);
    EXPECT_EQ(aufPlatte().value(u"lastTriage"_s).toString(), u"Komplett-Auswertung (alle Bereiche)."_s);

    // Copied as a value, to show later that a run without an evaluation leaves the time alone.
    const Date zuletzt = *live().lastAnalyzedAt;
    Project gesendet = live();
    // Clears the mark for unsent changes by way of a sync. Otherwise it would still be set from
    // the first run, and the check below could not tell whether the second run set it.
    gesendet.syncDirty = false;
    projects->applyFromSync(gesendet);
    ASSERT_FALSE(live().syncDirty);
    const qint64 zaehler = projects->changeCounter();
    // With nothing new the run still reports true, but ends within the call. That is why the
    // request count and the busy set are checked without waiting.
    ASSERT_TRUE(laeufe().auswerten(id, false, melder()));
    EXPECT_EQ(server.anfragen().size(), 1);
    EXPECT_FALSE(projects->busy().contains(id));
    EXPECT_EQ(live().lastTriage,
              u"Alles aktuell — keine Auswertung nötig (keine neuen Meetings, Wissen unverändert)."_s);
    // The note on the outcome is saved and marked for sync as exactly one change, yet the time of
    // the last evaluation stays, because no evaluation took place.
    EXPECT_EQ(*live().lastAnalyzedAt, zuletzt);
    EXPECT_TRUE(live().syncDirty);
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);
    EXPECT_EQ(aufPlatte().value(u"lastTriage"_s).toString(), live().lastTriage);

    // "Komplett neu auswerten": every meeting again, without a triage.
    antworten({uR"({"status":"Neu"})"_s});
    auswerten(true);
    // One request from the first run and one from this: forcing adds the evaluation alone,
    // although no meeting is new.
    ASSERT_EQ(server.anfragen().size(), 2);
    EXPECT_TRUE(user(1).contains(u"## Meeting 1 — Runde b"_s));
    EXPECT_EQ(live().lastTriage, u"Komplett-Auswertung (alle Bereiche)."_s);
}

TEST_F(ProjektLaeufeTest, TriageReadsOnlyWhatIsNewAndTheEvaluationContinuesTheRecord)
{
    antworten({uR"({"status":"Start"})"_s});
    auswerten();

    meeting(u"c"_s, 3, false);
    // Two answers, because this run asks twice: first the triage, then the evaluation of the
    // flagged areas.
    antworten({triage(true, true, QString()), uR"({"status":"Weiter"})"_s});
    auswerten();
    // One request from the first run plus triage and evaluation. So user(1) is the triage prompt
    // and user(2) the evaluation prompt.
    ASSERT_EQ(server.anfragen().size(), 3);
    EXPECT_TRUE(user(1).contains(u"## Meeting 0 — Runde c (2025-03-03)"_s)) << "the first new meeting is number 0";
    EXPECT_FALSE(user(1).contains(u"Runde a"_s));
    EXPECT_TRUE(user(1).contains(u"seit letztem Lauf geändert: nein"_s));
    EXPECT_TRUE(user(2).contains(u"NUR die NEUEN Meetings"_s)) << "delta mode";
    // Flagged areas are listed first and the skipped ones after them. The reason in the triage
    // answer is empty, so no dash and no reason follow.
    EXPECT_EQ(live().lastTriage, u"Aktualisiert: Status, Risiken · Übersprungen: Zusammenfassung, Struktur, Governance, "
                                 u"Beteiligte, RACI, Milestones, Topics/Schritte"_s);
    EXPECT_EQ(live().analyzedMeetingIds, (std::vector<QString>{u"a"_s, u"b"_s, u"c"_s}));

    // Only the knowledge changed: all meetings go to the triage, which flags nothing.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.systemwissen = u"Zufahrt über Tor 3"_s; }));
    // Taken after the knowledge was changed and before the run, as the value that a triage without
    // flags must leave standing.
    const Date zuletzt = *live().lastAnalyzedAt;
    antworten({triage(false, false, QString())});
    auswerten();
    ASSERT_EQ(server.anfragen().size(), 4) << "no evaluation after a triage without flags";
    EXPECT_TRUE(user(3).contains(u"seit letztem Lauf geändert: JA"_s));
    EXPECT_TRUE(user(3).contains(u"## Meeting 2 — Runde c"_s));
    EXPECT_EQ(live().lastTriage, u"Triage: nichts zu aktualisieren."_s);
    EXPECT_EQ(*live().lastAnalyzedAt, zuletzt);
    // The fingerprint is brought up to date even though nothing was evaluated. Without that, the
    // same change of knowledge would send every following run to the triage again.
    EXPECT_EQ(live().wissensFingerprint, live().currentWissensFingerprint());
    ASSERT_TRUE(laeufe().auswerten(id, false, melder()));
    EXPECT_EQ(server.anfragen().size(), 4) << "the triage's result counts as taken into account";
}

TEST_F(ProjektLaeufeTest, AnswerAppliesToTheLiveProjectThroughTheListThatWasSent)
{
    // The answer renames task 0 and task 1 of the list sent.
    auto langsam = test::LLMTestServer::openAI(
        uR"({"status":"x","aufgaben_updates":[{"nummer":0,"titel":"Statik freigeben"},{"nummer":1,"titel":"Kran mieten"}]})"_s);
    // Holds the answer back long enough for the changes below to happen while the run is waiting.
    langsam.ersteVerzoegerungMs = 600;
    server.antworten({langsam});
    // Ids, not places, identify the tasks from here on, because the places shift during the run.
    const QUuid statik = live().aufgaben[0].id;
    const QUuid kran = live().aufgaben[1].id;
    ASSERT_TRUE(laeufe().auswerten(id, false, melder()));
    // Once the request has arrived, the numbered list in it is fixed. Changing the project earlier
    // could alter what the numbers 0 and 1 refer to.
    ASSERT_TRUE(test::warteBis([this] { return server.anfragen().size() == 1; }));

    // Meanwhile: a task goes in at the front, task 1 is deleted, a meeting is assigned.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // The list sent was Statik, Kran, Fundament, Dach; the live one becomes Neu davor, Statik,
        // Fundament, Dach. Number 0 must therefore reach Statik at its new place 1, and number 1
        // finds no task any more. Four minus one plus one leaves four entries.
        p.removeAufgabe(kran);
        p.aufgaben.insert(p.aufgaben.begin(), aufgabe(u"Neu davor"_s));
    }));
    meeting(u"spaet"_s, 4, false);
    ASSERT_TRUE(fertig());

    EXPECT_EQ(live().aufgabeMitId(statik)->titel, u"Statik freigeben"_s);
    EXPECT_EQ(live().aufgaben[0].titel, u"Neu davor"_s) << "the task now at place 0 is not the one meant";
    EXPECT_FALSE(live().aufgabeMitId(kran)) << "a task gone stays gone";
    EXPECT_EQ(live().aufgaben.size(), 4u);
    EXPECT_EQ(live().analyzedMeetingIds, (std::vector<QString>{u"a"_s, u"b"_s}))
        << "the meeting assigned during the run is new for the next one";

    // The late meeting was not marked as read, so this run starts with a triage on it alone. Its
    // reason is not empty this time and is appended to the note after a dash.
    antworten({triage(true, false, u"Neues Protokoll"_s), uR"({"status":"y"})"_s});
    auswerten();
    ASSERT_EQ(server.anfragen().size(), 3);
    EXPECT_TRUE(user(1).contains(u"## Meeting 0 — Runde spaet"_s));
    EXPECT_TRUE(live().lastTriage.endsWith(u" — Neues Protokoll"_s));
}

TEST_F(ProjektLaeufeTest, BusyProjectRefusesEveryRunAndStaysBusy)
{
    const Project vorher = live();
    // Plays a run already under way by putting the id into the busy set by hand.
    projects->setBusy(id, true);
    EXPECT_FALSE(laeufe().auswerten(id, false, melder()));
    EXPECT_FALSE(laeufe().auswerten(id, true, melder()));
    EXPECT_FALSE(laeufe().gateAnalyse(id, melder()));
    EXPECT_FALSE(laeufe().konsolidieren(id, melder()));
    EXPECT_FALSE(laeufe().bericht(id, true, melder()));
    // Watches for a while instead of looking once, since a request sent by mistake would arrive
    // only later.
    EXPECT_TRUE(test::bleibt([this] { return server.anfragen().isEmpty(); }, 100));
    EXPECT_TRUE(projects->busy().contains(id)) << "only the run that put the id there takes it out";
    EXPECT_EQ(live(), vorher);
    // A refused start does not even clear the error line, so a message from the run under way
    // would stay visible.
    EXPECT_TRUE(fehlerZeilen.isEmpty());

    // A second start while one runs is refused the same way.
    projects->setBusy(id, false);
    auto langsam = test::LLMTestServer::openAI(u"## Bericht"_s);
    langsam.ersteVerzoegerungMs = 300;
    server.antworten({langsam});
    ASSERT_TRUE(laeufe().bericht(id, true, melder()));
    // The first report is still waiting for its answer here. One request and one delivered report
    // at the end show that the refused call left no trace.
    EXPECT_FALSE(laeufe().bericht(id, false, melder()));
    ASSERT_TRUE(fertig());
    EXPECT_EQ(server.anfragen().size(), 1);
    EXPECT_EQ(berichte, QStringList{u"## Bericht"_s});
}

TEST_F(ProjektLaeufeTest, FailedRunsSayWhyAndChangeNothing)
{
    // One way to fail: the call that starts the run, the answer the service gives, and the two
    // parts of the expected message.
    struct Fall {
        const char* name;
        std::function<bool(ProjektLaeufe&, ProjektLaeufe::Melder)> start;
        QString praefix;
        QString antwort; // empty: the service fails with 500
        QString meldung;
    };
    // The reasons come from AIError itself, so this test fixes the prefix of each run and which
    // reason is chosen, not the wording of the reason.
    const QString leer = AIError::empty().meldung();
    const QString http = aiFehlerMeldung(std::make_exception_ptr(AIError::http(500)));
    // Besides a failing service, two cases use well-formed JSON that holds nothing usable: no
    // gates at all, or only dropped entries. Both must count as an empty answer. Applying the
    // second one would clear entries 0 and 1 from the board with nothing in their place.
    const std::vector<Fall> faelle{
        {"evaluation", [this](ProjektLaeufe& l, auto m) { return l.auswerten(id, true, m); },
         u"Projektauswertung fehlgeschlagen: "_s, {}, http},
        {"gate analysis", [this](ProjektLaeufe& l, auto m) { return l.gateAnalyse(id, m); },
         u"Gate-Analyse fehlgeschlagen: "_s, {}, http},
        {"gate analysis without gates", [this](ProjektLaeufe& l, auto m) { return l.gateAnalyse(id, m); },
         u"Gate-Analyse fehlgeschlagen: "_s, uR"({"gates":[],"ohne_gate":[0,1]})"_s, leer},
        {"consolidation", [this](ProjektLaeufe& l, auto m) { return l.konsolidieren(id, m); },
         u"Konsolidierung fehlgeschlagen: "_s, {}, http},
        {"consolidation with only dropped entries", [this](ProjektLaeufe& l, auto m) { return l.konsolidieren(id, m); },
         u"Konsolidierung fehlgeschlagen: "_s, uR"({"milestones":[],"aufgaben":[],"topics":[],"entfallen":[0,1]})"_s,
         leer},
        {"report", [this](ProjektLaeufe& l, auto m) { return l.bericht(id, false, m); }, u"Bericht fehlgeschlagen: "_s, {},
         http},
    };
    // Gives the note a known text, so that a failed run overwriting it shows up in the comparison.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.lastTriage = u"vorher"_s; }));
    const Project vorher = live();
    // All cases share one project. This works because each must leave it exactly as it was, which
    // is checked before the next one starts.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fehlerZeilen.clear();
        server.antworten({f.antwort.isEmpty() ? test::LLMTestServer::fehler(500) : test::LLMTestServer::openAI(f.antwort)});
        ASSERT_TRUE(f.start(laeufe(), melder()));
        ASSERT_TRUE(fertig());
        // Exactly two calls: the start clears the line, then the failure is reported once.
        EXPECT_EQ(fehlerZeilen, (QStringList{u"∅"_s, f.praefix + f.meldung}));
        EXPECT_EQ(live(), vorher);
        EXPECT_TRUE(berichte.isEmpty());
    }
}

TEST_F(ProjektLaeufeTest, GateAnalysisCountsDistinctEntriesAndNewSuggestions)
{
    // Entries 0 and 1 go to the gate and 2 to none. The repeated 2 counts once and 9 lies beyond
    // the last place 3, which gives 3 entries.
    antworten({uR"({"gates":[{"name":"G1 Planung","items":[0,1]}],"ohne_gate":[2,2,2,9],"fehlend":[]})"_s});
    ASSERT_TRUE(laeufe().gateAnalyse(id, melder()));
    ASSERT_TRUE(fertig());
    EXPECT_TRUE(user(0).contains(u"Statik prüfen"_s));
    EXPECT_EQ(live().lastTriage, u"Gate-Analyse: 1 Gates definiert, 3 Einträge zugeordnet."_s);
    ASSERT_EQ(live().gates.size(), 1u);
    EXPECT_EQ(live().aufgaben[0].gateId, live().gates[0].id);

    // The answer refers to the gate from the first run by its number 0, so there is still one gate
    // afterwards. The two entries it calls for are a task and a milestone. The note mentions
    // suggestions only now, because the first answer had none.
    antworten({uR"({"gates":[{"nummer":0,"name":"G1 Planung","items":[0],"fehlend":[{"art":"task","titel":"Baugenehmigung"},{"art":"milestone","titel":"Richtfest"}]}],"ohne_gate":[]})"_s});
    ASSERT_TRUE(laeufe().gateAnalyse(id, melder()));
    ASSERT_TRUE(fertig());
    EXPECT_EQ(live().lastTriage,
              u"Gate-Analyse: 1 Gates definiert, 4 Einträge zugeordnet, 2 Vorschläge im PL-Dialog."_s);
    EXPECT_EQ(live().gates.size(), 1u);
}

TEST_F(ProjektLaeufeTest, ConsolidationKeepsWhatChangedWhileTheAnswerWasOnItsWay)
{
    // Entries 0 and 1 become one task; entry 2 (Fundament) is not mentioned.
    auto antwort = test::LLMTestServer::openAI(
        uR"({"milestones":[{"titel":"Dach","quellen":[3]}],"aufgaben":[{"titel":"Statik und Kran","quellen":[0,1]}],"topics":[],"entfallen":[]})"_s);
    // Leaves time to book hours and rename a task while the answer is pending.
    antwort.ersteVerzoegerungMs = 600;
    server.antworten({antwort});
    const QUuid statik = live().aufgaben[0].id;
    const QUuid fundament = live().aufgaben[2].id;
    ASSERT_TRUE(laeufe().konsolidieren(id, melder()));
    ASSERT_TRUE(test::warteBis([this] { return server.anfragen().size() == 1; }));

    Taetigkeit buchung;
    buchung.id = QUuid::createUuid();
    buchung.stunden = 2.5;
    buchung.notiz = u"Statik vor Ort"_s;
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // One change hits an entry that is about to be merged, the other an entry the answer
        // leaves out. Both must survive, although the model saw neither.
        p.aufgabeMitId(statik)->taetigkeiten.push_back(buchung);
        p.aufgabeMitId(fundament)->titel = u"Fundament gießen"_s;
    }));
    ASSERT_TRUE(fertig());

    // The numbers after "wurden" count what the answer contains, not what is on the board:
    // Fundament stays as well, but is not counted.
    EXPECT_EQ(live().lastTriage,
              u"Board konsolidiert: aus 4 offenen Einträgen wurden 1 Milestones, 1 Aufgaben, 0 Topics."_s);
    const auto& aufgaben = live().aufgaben;
    // Searched by title, because the test makes no assumption about the id of the merged task.
    const auto zusammen = std::ranges::find(aufgaben, u"Statik und Kran"_s, &ProjektAufgabe::titel);
    ASSERT_NE(zusammen, aufgaben.end());
    EXPECT_EQ(zusammen->taetigkeiten, std::vector<Taetigkeit>{buchung}) << "the booking made meanwhile survives";
    const ProjektAufgabe* f = live().aufgabeMitId(fundament);
    ASSERT_TRUE(f) << "an entry the answer does not mention stays";
    EXPECT_EQ(f->titel, u"Fundament gießen"_s);
}

TEST_F(ProjektLaeufeTest, RunOutlivesItsScreenButNotItsProject)
{
    auto langsam = test::LLMTestServer::openAI(uR"({"status":"Fertig"})"_s);
    langsam.ersteVerzoegerungMs = 300;
    server.antworten({langsam});
    ASSERT_TRUE(laeufe().auswerten(id, false, melder()));
    // Destroys the receiver while the request is under way. The run must neither depend on it nor
    // call back into it.
    empfaenger.reset();
    ASSERT_TRUE(fertig());
    EXPECT_EQ(live().lastTriage, u"Komplett-Auswertung (alle Bereiche)."_s) << "the result lands without the screen";

    // A project deleted while the LLM answers is not brought back, and the
    // screen is told that the result went nowhere.
    empfaenger = std::make_unique<QObject>();
    // Removes the ∅ left by the start of the first run, so that the list below belongs to the
    // second run alone.
    fehlerZeilen.clear();
    server.antworten({langsam});
    // Forced, because after the first run nothing is new and the call would end without asking the
    // LLM.
    ASSERT_TRUE(laeufe().auswerten(id, true, melder()));
    // A copy, so that the argument does not point into the store that is removing the project.
    const Project weg = live();
    projects->remove(weg, *sessions);
    ASSERT_TRUE(fertig());
    EXPECT_FALSE(projects->project(id));
    EXPECT_TRUE(aufPlatte().isEmpty());
    EXPECT_EQ(fehlerZeilen, (QStringList{u"∅"_s, u"Projektauswertung nicht gespeichert: Das Projekt gibt es nicht mehr."_s}));
}

TEST_F(ProjektLaeufeTest, ReportGoesToTheScreenAndNotIntoTheProject)
{
    const Project vorher = live();
    // Comparing the counter as well shows that the report did not even trigger a save with
    // unchanged contents.
    const qint64 zaehler = projects->changeCounter();
    antworten({u"# Statusbericht\n\nAlles im Plan."_s});
    ASSERT_TRUE(laeufe().bericht(id, false, melder()));
    ASSERT_TRUE(fertig());
    EXPECT_EQ(berichte, QStringList{u"# Statusbericht\n\nAlles im Plan."_s});
    EXPECT_EQ(live(), vorher);
    EXPECT_EQ(projects->changeCounter(), zaehler);
}

} // namespace
} // namespace kx
