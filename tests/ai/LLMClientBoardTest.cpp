/*
 * Runs the board, staffing, feedback, RACI and backlog tasks of the client against a local server
 * and compares both the prompt they send and the result they decode. A test sets an answer with
 * antwort, makes the call, waits for the result and then reads the recorded request with gesendet.
 * The same pattern shows in the decoded answers: a wrongly typed value costs its own field or list
 * entry, while an answer that is no complete JSON object fails as a whole. schlechteAntworten
 * covers that second case for the tasks that pass their call to it.
 */
#include "ai/AIError.h"
#include "ai/Config.h"
#include "ai/LLMClient.h"
#include "ai/LLMNetz.h"
#include "ai/LLMSettingsStore.h"
#include "base/JsonValue.h"
#include "model/Todo.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"

#include <QFile>

#include "AufgabenBau.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::LLMTestServer;
using test::fehlerVon;
using test::warte;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

using ai_test::aufgabe;

// The personId stays unset here; tests that need a link to a Person assign it afterwards by index.
Beteiligter beteiligter(const QString& name, const QString& funktion = {})
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.funktion = funktion;
    return b;
}

// The board and staffing tasks against the loopback LLM service.
class LLMBoardTasks : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        // The limit is static and so outlives the fixture. Three seconds keep a lost answer from
        // holding up the run for the ten minutes that TearDown sets again.
        LLMNetz::setZeitlimit(std::chrono::milliseconds(3000));
        // The address comes from the running server, so the settings have to be saved anew for
        // each test.
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::custom, server.baseURL() + u"/v1"_s, u"test-modell"_s, u"sk"_s}));
    }
    void TearDown() override
    {
        LLMNetz::setZeitlimit(std::chrono::milliseconds(600'000));
        IsolatedTest::TearDown();
    }

    // Wraps the text in the OpenAI format, which is what the custom provider saved in SetUp is
    // answered with. Set the answer before making the call it belongs to.
    void antwort(const QString& text) { server.antworten({LLMTestServer::openAI(text)}); }

    // The recorded request of the last call.
    struct Gesendet {
        QString system;
        QString user;
        qint64 maxTokens = 0;
    };
    // Problems are reported with ADD_FAILURE and an empty value is returned, because the ASSERT
    // macros of GoogleTest only work in functions returning void.
    Gesendet gesendet()
    {
        Gesendet g;
        const auto anfragen = server.anfragen();
        if (anfragen.isEmpty()) {
            ADD_FAILURE() << "keine Anfrage";
            return g;
        }
        const auto doc = JsonDocument::parse(anfragen.last().body);
        if (!doc) {
            ADD_FAILURE() << "Anfrage ist kein JSON";
            return g;
        }
        const auto nachrichten = doc->root()["messages"].elements().toVector();
        // The exact count protects the two index accesses below and also fixes the layout: system
        // message first, user message second.
        if (nachrichten.size() != 2) {
            ADD_FAILURE() << "nicht zwei Nachrichten";
            return g;
        }
        g.system = nachrichten[0]["content"].toString().value_or(QString());
        g.user = nachrichten[1]["content"].toString().value_or(QString());
        // A missing limit turns into 0, which then fails the comparison with the expected number
        // in the test.
        g.maxTokens = doc->root()["max_tokens"].toWholeNumber().value_or(0);
        return g;
    }

    // A log that does not exist reads as empty text, so the checks on its content fail normally.
    QString fehlerLog() const
    {
        QFile f(dataDir() + u"/ai-error.log"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Each undecodable answer fails with badJSON and is logged under the label.
    template<class Aufruf> void schlechteAntworten(Aufruf aufruf, const QString& label)
    {
        // An array instead of an object, prose without any JSON, and a fenced block that breaks
        // off in the middle.
        const QString faelle[] = {u"[1, 2]"_s, u"Das kann ich nicht."_s, u"```json\n{\"a\": [1, 2"_s};
        for (const QString& text : faelle) {
            SCOPED_TRACE(text.toStdString());
            // Each round has to find its own entry, not one left by the round before.
            QFile::remove(dataDir() + u"/ai-error.log"_s);
            antwort(text);
            const auto e = fehlerVon<AIError>(aufruf());
            // A failed ASSERT leaves only this helper; the calling test carries on after it.
            ASSERT_TRUE(e);
            EXPECT_EQ(e->art(), AIError::Art::badJSON);
            EXPECT_TRUE(fehlerLog().contains(u"] "_s + label + u" ("_s)) << fehlerLog().toStdString();
            EXPECT_TRUE(fehlerLog().contains(text));
        }
        // An empty answer is its own kind of error and must not be reported as badJSON. It has no
        // check on the log.
        antwort(QString());
        const auto leer = fehlerVon<AIError>(aufruf());
        ASSERT_TRUE(leer);
        EXPECT_EQ(leer->art(), AIError::Art::empty);
    }

    // GoogleTest builds a new fixture for each test, so the list of recorded requests starts out
    // empty.
    LLMTestServer server;
};

// Each participant, skill and gate stands for one special case of the prompt: known and unknown
// skills, a missing name, a person without details, a released gate and an assignment that leads
// nowhere.
TEST_F(LLMBoardTasks, OrchestrationSendsTheTeamGatesBottlenecksAndPool)
{
    const Skill java{QUuid::createUuid(), u"Java"_s};
    const Skill sap{QUuid::createUuid(), u"SAP"_s};
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva"_s;
    // The second skill is not in the list passed to the call, so the prompt shows it as "? L2".
    eva.skills = {SkillLevel{java.id, 4}, SkillLevel{QUuid::createUuid(), 2}};
    eva.kapazitaetPT = 4.0;
    Person ohne;
    ohne.id = QUuid::createUuid();

    Project p;
    // The participant without a name gets no line under TEAM. Jo is linked to a person without
    // skills or capacity and so appears with the name alone.
    p.beteiligte = {beteiligter(u"Eva Ost"_s, u"PL"_s), beteiligter(QString()), beteiligter(u"Jo"_s)};
    p.beteiligte[0].personId = eva.id;
    p.beteiligte[2].personId = ohne.id;
    ProjektGate offen;
    offen.id = QUuid::createUuid();
    offen.name = u"G1"_s;
    ProjektGate frei;
    frei.id = QUuid::createUuid();
    frei.name = u"G0"_s;
    frei.freigegeben = true;
    p.gates = {frei, offen};
    ProjektAufgabe a = aufgabe(u"Schnittstelle bauen"_s);
    // Nobody on the team has either skill, hence the infinite factor. The 2.5 days are split
    // evenly, 1.25 for each skill, which the prompt prints as 1.2.
    a.skillIds = {sap.id, QUuid::createUuid()};
    a.restaufwandPT = 2.5;
    a.zugewiesenId = QUuid::createUuid(); // a participant who left the project
    ProjektAufgabe b = aufgabe(u"Review"_s);
    // Index 2 is Jo, so Review is listed as already assigned, while the unknown id on the first
    // task leaves no such note.
    b.zugewiesenId = p.beteiligte[2].id;
    p.aufgaben = {a, b};

    // The JSON sits in a code fence after a word of prose and must still be found. The number
    // given as the string "2" discards its assignment, but the one with only a number is kept.
    antwort(u"Gern: ```json\n{\"einschaetzung\":\"Eng.\",\"zuweisungen\":[{\"nummer\":\"2\",\"person\":\"Jo\"},"
            u"{\"nummer\":0,\"person\":\"Eva Ost\",\"begruendung\":\"Java\"},{\"nummer\":1}],"
            u"\"massnahmen\":[\"Scope kürzen\",7]}\n```"_s);
    const OrchestrierungResult r =
        warte(LLMClient().orchestrate({.projekt = p, .personen = {eva, ohne}, .skills = {java, sap}, .heute = Date::now()}));
    // Only the wrongly typed assignment and the number among the measures are dropped.
    EXPECT_EQ(r, (OrchestrierungResult{
                     .einschaetzung = u"Eng."_s,
                     .zuweisungen = {{.nummer = 0, .person = u"Eva Ost"_s, .begruendung = u"Java"_s}, {.nummer = 1}},
                     .massnahmen = {u"Scope kürzen"_s}}));

    const Gesendet g = gesendet();
    EXPECT_EQ(g.maxTokens, 4000);
    EXPECT_TRUE(g.system.startsWith(u"Du bist der KI-Assistent eines Projektleiters und orchestrierst den Arbeitspool"_s));
    const QStringList zeilen = g.user.split(u'\n');
    ASSERT_GE(zeilen.size(), 10);
    EXPECT_EQ(zeilen.mid(0, 4), (QStringList{u"## TEAM"_s, u"- Eva Ost (PL) · Skills: Java L4, ? L2 · Kapazität 4.0 PT/Woche"_s,
                                              u"- Jo"_s, QString()}));
    EXPECT_EQ(zeilen.mid(4), (QStringList{u"## GATE-AMPELN"_s, u"- G1: gruen · Ziel kein Ziel · Rest 0.0 PT · Puffer — AT"_s,
                                           QString(), u"## SKILL-ENGPÄSSE"_s,
                                           u"- SAP: Bedarf 1.2 PT, 0 Träger, Faktor ∞"_s,
                                           u"- ?: Bedarf 1.2 PT, 0 Träger, Faktor ∞"_s, QString(),
                                           u"## ARBEITSPOOL (nummeriert, nach Dringlichkeit)"_s,
                                           u"[0] Schnittstelle bauen · Skills: SAP, ? · Rest 2.5 PT · [Skill „SAP“ ohne Träger]"_s,
                                           u"[1] Review · bereits zugewiesen: Jo"_s}));
    // The released gate must not show up among the gate lights.
    EXPECT_FALSE(g.user.contains(u"G0"_s));

    schlechteAntworten([&] { return LLMClient().orchestrate({.projekt = p, .heute = Date::now()}); }, u"orchestrate"_s);
}

// A skill is listed from a factor of 1.0, which is demand divided by the capacity of its bearers.
// A has 4.0 / 5.0 = 0.8 and stays out, B has 5.0 / 5.0 = 1.0 and is listed. The capacity is not
// divided between the two skills of the same person.
TEST_F(LLMBoardTasks, OrchestrationListsOnlyBottlenecksWithoutBearerOrAtFullLoad)
{
    const Skill a{QUuid::createUuid(), u"A"_s}, b{QUuid::createUuid(), u"B"_s}, c{QUuid::createUuid(), u"C"_s};
    Person voll;
    voll.id = QUuid::createUuid();
    voll.skills = {SkillLevel{a.id, 3}, SkillLevel{b.id, 3}};
    voll.kapazitaetPT = 5.0;
    Person ohneKapazitaet;
    ohneKapazitaet.id = QUuid::createUuid();
    // The capacity is left unset, so C has a bearer but no line, unlike a skill without any
    // bearer.
    ohneKapazitaet.skills = {SkillLevel{c.id, 3}};
    Project p;
    p.beteiligte = {beteiligter(u"Eva"_s), beteiligter(u"Jo"_s)};
    p.beteiligte[0].personId = voll.id;
    p.beteiligte[1].personId = ohneKapazitaet.id;
    for (const auto& [skill, rest] : {std::pair{a.id, 4.0}, std::pair{b.id, 5.0}, std::pair{c.id, 2.0}}) {
        ProjektAufgabe t = aufgabe(u"T"_s);
        t.skillIds = {skill};
        t.restaufwandPT = rest;
        p.aufgaben.push_back(t);
    }
    antwort(u"{}"_s);
    warte(LLMClient().orchestrate({.projekt = p, .personen = {voll, ohneKapazitaet}, .skills = {a, b, c}, .heute = Date::now()}));
    const QString user = gesendet().user;
    // Cuts out just the bottleneck section, up to the blank line before the pool, so the rest of
    // the prompt does not matter here.
    const qsizetype von = user.indexOf(u"## SKILL-ENGPÄSSE\n"_s), bis = user.indexOf(u"\n\n## ARBEITSPOOL"_s);
    ASSERT_GT(von, 0);
    EXPECT_EQ(user.mid(von, bis - von), u"## SKILL-ENGPÄSSE\n- B: Bedarf 5.0 PT, 1 Träger, Faktor 1.0"_s);
}

// Headings stay even when their sections are empty, so the prompt keeps the same four parts.
TEST_F(LLMBoardTasks, OrchestrationOfAnEmptyProjectWritesEveryHeading)
{
    antwort(u"{}"_s);
    EXPECT_EQ(warte(LLMClient().orchestrate({.heute = Date::now()})), OrchestrierungResult{});
    EXPECT_EQ(gesendet().user, u"## TEAM\n\n## GATE-AMPELN\n\n## SKILL-ENGPÄSSE\n\n## ARBEITSPOOL (nummeriert, nach Dringlichkeit)"_s);
}

// The task in question is left out of the list of others, but the rest keep their index in
// offeneAufgaben. With Vertrag at 1 the numbers are 0 and 2, and an answer can be mapped straight
// back to the list passed in.
TEST_F(LLMBoardTasks, FeedbackClassificationNumbersTheOtherTasksAsPassed)
{
    const auto x = aufgabe(u"Angebot"_s), y = aufgabe(u"Vertrag"_s), z = aufgabe(u"Lieferung"_s);
    const auto klassifiziere = [&] {
        // The outer spaces are deliberate: the feedback goes into the prompt untrimmed.
        return LLMClient().klassifiziereRueckmeldung({.text = u" dauert noch 3 Tage, warte auf Lieferung "_s,
                                                      .aufgabe = y, .offeneAufgaben = {x, y, z}});
    };
    antwort(u"{\"typ\":\"verzoegerung\",\"restaufwand_pt\":2.5}"_s);
    EXPECT_EQ(warte(klassifiziere()), (RueckmeldungKlassifikation{.typ = u"verzoegerung"_s, .restaufwandPt = 2.5}));
    const Gesendet g = gesendet();
    EXPECT_EQ(g.maxTokens, 600);
    EXPECT_TRUE(g.system.startsWith(u"Du klassifizierst die umgangssprachliche Rückmeldung"_s));
    EXPECT_EQ(g.user, u"AUFGABE: Vertrag\n\nANDERE OFFENE AUFGABEN (nummeriert):\n[0] Angebot\n[2] Lieferung\n\n"
                      u"RÜCKMELDUNG:  dauert noch 3 Tage, warte auf Lieferung "_s);

    // Number 7 lies beyond the three tasks and is still returned. Decoding checks the type, not
    // the range, so whoever uses the number has to check it against the list.
    antwort(u"Ergebnis:\n{\"typ\":\"blockiert\",\"abhaengig_von_nummer\":7,\"zusammenfassung\":\"Wartet.\"} fertig"_s);
    EXPECT_EQ(warte(klassifiziere()), (RueckmeldungKlassifikation{.typ = u"blockiert"_s, .abhaengigVonNummer = 7,
                                                                  .zusammenfassung = u"Wartet."_s}));

    // A wrongly typed value is absent; the other fields are kept.
    struct Fall {
        QString text;
        RueckmeldungKlassifikation erwartet;
    };
    // Treated as absent are numbers given as strings, 1e400, which no double can hold, 1.5 where a
    // whole number is needed, and an integer too large for 64 bits. Negative values pass through
    // unchanged.
    const Fall faelle[] = {
        {uR"({"typ":"thema","restaufwand_pt":"2"})"_s, {.typ = u"thema"_s}},
        {uR"({"typ":"thema","restaufwand_pt":1e400,"zusammenfassung":"Z"})"_s,
         {.typ = u"thema"_s, .zusammenfassung = u"Z"_s}},
        {uR"({"restaufwand_pt":-1,"abhaengig_von_nummer":1.5})"_s, {.restaufwandPt = -1.0}},
        {uR"({"abhaengig_von_nummer":"2","zusammenfassung":"Z"})"_s, {.zusammenfassung = u"Z"_s}},
        {uR"({"abhaengig_von_nummer":99999999999999999999,"restaufwand_pt":1})"_s, {.restaufwandPt = 1.0}},
        {uR"({"typ":3,"abhaengig_von_nummer":-4,"extra":[1]})"_s, {.abhaengigVonNummer = -4}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        antwort(f.text);
        EXPECT_EQ(warte(klassifiziere()), f.erwartet);
    }
    schlechteAntworten(klassifiziere, u"rueckmeldung"_s);
}

// The entries carry the numbers 0, 3 and 4, which appear in the prompt as they are and come back
// in quellen and entfallen.
TEST_F(LLMBoardTasks, BoardConsolidationListsTheNumberedEntries)
{
    ProjektAufgabe m = aufgabe(u"Go-live"_s, Art::milestone);
    m.faellig = Todo::isoDay.parse(u"2026-09-01");
    m.verantwortlich = u"Eva"_s;
    // The spaces around the title reappear in the expected prompt, which takes titles over
    // unchanged.
    ProjektAufgabe t = aufgabe(u" Termin  "_s, Art::termin);
    t.verantwortlich = u"Jo"_s;
    const auto konsolidiere = [&] {
        return LLMClient().consolidateBoard({.projektName = u"Nordwerk"_s, .offene = {{0, m}, {3, t}, {4, aufgabe(u"x"_s)}}});
    };
    // A source given as the string "3" discards the whole entry Kaputt, whereas the "x" in
    // entfallen costs only itself. Null for topics or datum counts as not given.
    antwort(u"{\"milestones\":[{\"titel\":\"Go-live\",\"datum\":null,\"verantwortlich\":\"Eva\",\"quellen\":[0]}],"
            u"\"aufgaben\":[{\"titel\":\"Kaputt\",\"quellen\":[\"3\"]},{\"titel\":\"Termin durchführen\",\"quellen\":[3,4]}],"
            u"\"topics\":null,\"entfallen\":[4,\"x\"]}"_s);
    ConsolidateEntry golive{.titel = u"Go-live"_s, .verantwortlich = u"Eva"_s, .quellen = std::vector<qint64>{0}};
    ConsolidateEntry termin{.titel = u"Termin durchführen"_s, .quellen = std::vector<qint64>{3, 4}};
    EXPECT_EQ(warte(konsolidiere()), (ConsolidateResult{.milestones = {golive}, .aufgaben = {termin}, .entfallen = {4}}));

    const Gesendet g = gesendet();
    EXPECT_EQ(g.maxTokens, 8000);
    EXPECT_TRUE(g.system.startsWith(u"Du bist ein PMO-Assistent und räumst ein überfülltes Projekt-Board auf."_s));
    // Date and person share one pair of brackets, a person alone gets brackets without the dot,
    // and an entry with neither gets none.
    EXPECT_EQ(g.user, u"Projekt: Nordwerk\n\nOffene Einträge:\n0. [milestone] Go-live (fällig 2026-09-01 · Eva)\n"
                      u"3. [termin]  Termin   (Jo)\n4. [task] x"_s);

    antwort(u"{}"_s);
    EXPECT_EQ(warte(LLMClient().consolidateBoard({.projektName = u"Leer"_s})), ConsolidateResult{});
    EXPECT_EQ(gesendet().user, u"Projekt: Leer\n\nOffene Einträge:"_s);
    schlechteAntworten(konsolidiere, u"consolidate"_s);
}

TEST_F(LLMBoardTasks, RaciConsolidationSendsTeamAndRows)
{
    Project p;
    // An empty name is left out of the team line, but a name made of one space is kept, which
    // explains the gap between the commas in the expected text.
    p.beteiligte = {beteiligter(u"Eva"_s), beteiligter(QString()), beteiligter(u" "_s), beteiligter(u"Jo"_s)};
    p.raci = {RACIEintrag{QUuid::createUuid(), u"Konzept"_s, u"Eva"_s, QString(), QString(), u"Alle"_s},
              RACIEintrag{QUuid::createUuid(), u"Test"_s, u"Jo"_s, u"Eva"_s, u"Jo"_s, QString()}};
    const auto konsolidiere = [&] { return LLMClient().consolidateRaci({.projekt = p}); };
    // Source 9 does not exist in a matrix of two rows and is still kept, while the row with a
    // source given as a string is dropped.
    antwort(u"{\"zeilen\":[{\"aufgabe\":\"Konzept\",\"accountable\":null,\"quellen\":[0,9]},"
            u"{\"aufgabe\":\"Kaputt\",\"quellen\":[\"3\"]}],\"entfernt\":[{\"nummer\":1,\"grund\":\"Einzelaufgabe -> Board\"}]}"_s);
    EXPECT_EQ(warte(konsolidiere()),
              (RaciKonsolidierung{.zeilen = {{.aufgabe = u"Konzept"_s, .quellen = std::vector<qint64>{0, 9}}},
                                  .entfernt = {{.nummer = 1, .grund = u"Einzelaufgabe -> Board"_s}}}));
    const Gesendet g = gesendet();
    EXPECT_EQ(g.maxTokens, 8000);
    EXPECT_TRUE(g.system.startsWith(u"Du bist PMO-Coach und bereinigst eine über die Zeit aufgeblähte RACI-Matrix."_s));
    // All four role letters are printed even when a role is empty, so the last line ends in a
    // space.
    EXPECT_EQ(g.user, u"TEAM: Eva,  , Jo\n\nRACI-MATRIX (nummeriert):\n[0] Konzept\n    R: Eva | A:  | C:  | I: Alle\n"
                      u"[1] Test\n    R: Jo | A: Eva | C: Jo | I: "_s);

    antwort(u"{}"_s);
    EXPECT_EQ(warte(LLMClient().consolidateRaci({})), RaciKonsolidierung{});
    EXPECT_EQ(gesendet().user, u"TEAM: \n\nRACI-MATRIX (nummeriert):"_s);
    schlechteAntworten(konsolidiere, u"consolidateRaci"_s);
}

// Covers the limits of the backlog prompt: notes are cut to 160 characters and finished items to
// the first 60.
TEST_F(LLMBoardTasks, BacklogCheckSendsItemsDoneReferenceAndKnownPairs)
{
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    gate.name = u"G2 Konzept"_s;
    ProjektAufgabe m = aufgabe(u"Go-live"_s, Art::milestone);
    ProjektAufgabe t = aufgabe(u"Workshop"_s, Art::task, Status::inBearbeitung);
    t.gateId = gate.id;
    t.verantwortlich = u"Eva"_s;
    t.faellig = Todo::isoDay.parse(u"2026-03-05");
    t.notizen = QString(200, u'n');
    ProjektAufgabe ohneGate = aufgabe(u"Termin"_s, Art::termin, Status::zurAbnahme);
    // This id belongs to none of the gates passed in, so the line for Termin has no gate part.
    ohneGate.gateId = QUuid::createUuid();
    std::vector<ProjektAufgabe> erledigte;
    for (int i = 0; i < 75; ++i)
        erledigte.push_back(aufgabe(u"Erledigt "_s + QString::number(i), Art::task, Status::abgenommen));
    const auto pruefe = [&] {
        return LLMClient().hygiene(
            {.offeneAufgaben = {m, t, ohneGate}, .gates = {gate}, .erledigte = erledigte, .keinDuplikatPaare = {{0, 2}, {1, 2}}});
    };
    // The score "hoch" and the number 1.5 discard their entries, and an object in place of a list
    // reads as an empty list. Number 9 is kept although only three items were sent.
    antwort(u"{\"duplikate\":[{\"a\":0,\"b\":2,\"score\":\"hoch\"},{\"a\":1,\"b\":2,\"score\":80,\"begruendung\":\"gleich\"}],"
            u"\"bereits_erledigt\":[{\"nummer\":1}],\"vermutlich_erledigt\":{},\"verwaiste\":[{\"nummer\":1.5},{\"nummer\":9}]}"_s);
    EXPECT_EQ(warte(pruefe()), (HygieneErgebnis{.duplikate = {{.a = 1, .b = 2, .score = 80, .begruendung = u"gleich"_s}},
                                                .bereitsErledigt = {{.nummer = 1}},
                                                .verwaiste = {{.nummer = 9}}}));

    const Gesendet g = gesendet();
    EXPECT_EQ(g.maxTokens, 4000);
    EXPECT_TRUE(g.system.startsWith(u"Du bist PMO-Assistent und prüfst ein Projekt-Backlog auf Hygiene."_s));
    const QStringList zeilen = g.user.split(u'\n');
    // One heading and three items, a blank line and a heading, 60 finished items, then a blank
    // line and the known pairs: 68 lines, the last at index 67.
    ASSERT_EQ(zeilen.size(), 1 + 3 + 2 + 60 + 2);
    EXPECT_EQ(zeilen[0], u"OFFENE OBJEKTE (nummeriert):"_s);
    EXPECT_EQ(zeilen[1], u"[0] Go-live · Typ: Milestone · Status: geplant"_s);
    EXPECT_EQ(zeilen[2], u"[1] Workshop · Typ: Aufgabe · Status: in Bearbeitung · Gate: G2 Konzept · Verantwortlich: Eva"
                         u" · Frist: 2026-03-05 · Notiz: "_s + QString(160, u'n'));
    EXPECT_EQ(zeilen[3], u"[2] Termin · Typ: Termin · Status: zur Abnahme"_s);
    EXPECT_EQ(zeilen[4], QString());
    EXPECT_EQ(zeilen[5], u"ERLEDIGTE OBJEKTE (Referenz, nur zum Abgleich — nicht melden):"_s);
    EXPECT_EQ(zeilen[6], u"- Erledigt 0"_s);
    EXPECT_EQ(zeilen[65], u"- Erledigt 59"_s);
    EXPECT_EQ(zeilen[66], QString());
    EXPECT_EQ(zeilen[67], u"BEKANNTE NICHT-DUPLIKATE (nie melden): (0,2) (1,2)"_s);

    // Without finished items or known pairs their sections disappear along with their headings,
    // and only the first heading remains.
    antwort(u"{}"_s);
    EXPECT_EQ(warte(LLMClient().hygiene({})), HygieneErgebnis{});
    EXPECT_EQ(gesendet().user, u"OFFENE OBJEKTE (nummeriert):"_s);
    schlechteAntworten(pruefe, u"hygiene"_s);
}

TEST_F(LLMBoardTasks, WithoutProviderNothingIsSent)
{
    // Replaces the working settings from SetUp with an empty address, model and key.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::custom, QString(), QString(), QString()}));
    const auto e = fehlerVon<AIError>(LLMClient().orchestrate({.heute = Date::now()}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::notConfigured);
    const auto f = fehlerVon<AIError>(LLMClient().consolidateBoard({}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->art(), AIError::Art::notConfigured);
    // The error has to come before any connection is made, so the server must not have seen a
    // request from either call.
    EXPECT_TRUE(server.anfragen().isEmpty());
}

} // namespace
