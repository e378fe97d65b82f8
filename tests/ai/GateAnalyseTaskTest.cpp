/*
 * Checks the gate analysis against a prepared model answer: the exact prompt text, the decoded
 * result, the logged failure and the effect on a project. Each test sets the answer with antworten
 * before it calls gateAnalyse, lets warte or fehlerVon deliver the outcome, and reads the request
 * back through gesendet. The numbers in the prompt are the link between both directions, since the
 * answer names gates and entries only by them.
 */
#include "ai/LLMClient.h"
#include "support/Warten.h"

#include "LLMTaskFixture.h"

#include "AufgabenBau.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::fehlerVon;
using test::warte;
using Art = ProjektAufgabe::Art;

using ai_test::aufgabe;

// Each gate gets a fresh id, so comparing a gateId with the id of one gate cannot match another by
// accident.
ProjektGate gate(const QString& name, qint64 reihenfolge, bool freigegeben = false)
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    g.reihenfolge = reihenfolge;
    g.freigegeben = freigegeben;
    return g;
}

class GateAnalyseTask : public test::LLMTaskTest {};

TEST_F(GateAnalyseTask, PromptNumbersTheGatesInOrderAndTheEntriesAsGiven)
{
    Project p;
    p.name = u"Neubau"_s;
    p.analysis = ProjectAnalysis{u"Im Plan"_s, QString(), {}, {}, {u"Planung"_s, u"Bau"_s}};
    // Stored in reverse on purpose: the prompt numbers gates by their position after sorting on
    // reihenfolge, so Start (1) becomes 0 and Abnahme (2) becomes 1.
    p.gates = {gate(u"Abnahme"_s, 2, true), gate(u"Start"_s, 1)};
    ProjektAufgabe meilenstein = aufgabe(u"Rohbau fertig"_s, Art::milestone);
    meilenstein.faellig = Date::fromDateTime(QDateTime(QDate(2025, 3, 3), QTime(0, 0)));
    meilenstein.verantwortlich = u"Anna"_s;
    antworten({u"{\"gates\": [{\"nummer\": 1, \"name\": \"G2\", \"items\": [4]}], \"ohne_gate\": [7]}"_s});

    // The entries bring their own numbers, 4 and 7, and the prompt has to repeat them with the
    // gap.
    const GateAnalyseResult r = warte(LLMClient().gateAnalyse(
        {.projekt = p, .offene = {{4, meilenstein}, {7, aufgabe(u"Statik"_s, Art::topic)}}}));

    const auto s = gesendet();
    EXPECT_EQ(s.maxTokens, 8000);
    EXPECT_TRUE(s.system.startsWith(
        u"Du bist ein erfahrener PMO-Assistent und erstellst eine Stage-Gate-Struktur für ein Projekt."_s));
    EXPECT_TRUE(s.system.contains(u"\"ohne_gate\""_s));
    // Empty parts of the analysis leave no line, and Statik, with neither date nor person, gets no
    // brackets.
    EXPECT_EQ(s.user, u"Projekt: Neubau\n\nStatus: Im Plan\nStruktur/Phasen: Planung · Bau\n\n"
                      u"Bestehende Gates (per 'nummer' referenzieren — Freigaben bleiben erhalten):\n"
                      u"0. Start\n1. Abnahme [FREIGEGEBEN]\n\n"
                      u"Offene Einträge:\n4. [milestone] Rohbau fertig (fällig 2025-03-03 · Anna)\n7. [topic] Statik"_s);
    ASSERT_EQ(r.gates.size(), 1u);
    EXPECT_EQ(r.gates[0].nummer, 1);
    EXPECT_EQ(r.gates[0].items, std::vector<qint64>{4});
    EXPECT_EQ(r.ohneGate, std::vector<qint64>{7});
}

TEST_F(GateAnalyseTask, ProjectWithoutGatesAndEvaluationSendsNameAndEntriesOnly)
{
    Project p;
    p.name = u"Klein"_s;
    p.aufgaben = {aufgabe(u"Eins"_s)};
    antworten({u"{}"_s});
    const GateAnalyseResult r = warte(LLMClient().gateAnalyse({.projekt = p, .offene = p.gateAnalyseStand().offene}));
    EXPECT_EQ(gesendet().user, u"Projekt: Klein\n\nOffene Einträge:\n0. [task] Eins"_s);
    // An empty object is a valid answer and decodes to the default result instead of failing.
    EXPECT_EQ(r, GateAnalyseResult{});

    // An analysis that is present but empty still adds one line break, and the entries heading
    // stays even without entries.
    p.analysis = ProjectAnalysis{};
    warte(LLMClient().gateAnalyse({.projekt = p}));
    EXPECT_EQ(gesendet().user, u"Projekt: Klein\n\n\nOffene Einträge:"_s);
}

TEST_F(GateAnalyseTask, UnreadableAnswerIsLoggedAndFailsWithBadJSON)
{
    // The first answer is valid JSON of the wrong kind, the second an object cut off inside a
    // string.
    for (const QString& antwort : {u"[]"_s, u"{\"gates\": [{\"name\": \"G1"_s}) {
        // Without this the second round could pass on the log entry of the first.
        QFile::remove(Paths::dataFolder() + u"/ai-error.log"_s);
        antworten({antwort});
        const auto e = fehlerVon<AIError>(LLMClient().gateAnalyse({.projekt = Project{}}));
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, AIError::badJSON());
        EXPECT_TRUE(log().contains(u"] gateAnalyse ("_s));
        EXPECT_TRUE(log().contains(antwort));
    }
}

// Analysis and application as the project screen chains them, with the
// board changing while the answer is on its way.
TEST_F(GateAnalyseTask, AnswerAppliesToTheEntriesThatWereSent)
{
    Project p;
    p.name = u"Neubau"_s;
    p.gates = {gate(u"Start"_s, 0, true)};
    p.aufgaben = {aufgabe(u"Entwurf"_s), aufgabe(u"Statik"_s)};
    // Taken before the board changes, so number 0 stands for Entwurf and 1 for Statik.
    const GateAnalyseStand stand = p.gateAnalyseStand();
    antworten({u"Hier die Struktur:\n{\"gates\": [{\"nummer\": 0, \"name\": \"G1 – Start\", \"items\": [1]}, "
              u"{\"name\": \"G2 – Bau\", \"items\": [0], \"fehlend\": [{\"art\": \"milestone\", \"titel\": "
              u"\"Rohbau fertig\"}]}]}"_s});
    const GateAnalyseResult r = warte(LLMClient().gateAnalyse({.projekt = p, .offene = stand.offene}));

    // Shifts both entries by one. Item 1 must still reach Statik, now at index 2, and item 0
    // Entwurf at index 1; going by current position would put Neu into a gate.
    p.aufgaben.insert(p.aufgaben.begin(), aufgabe(u"Neu"_s));
    p.applyGateAnalyse(r, stand);
    ASSERT_EQ(p.gates.size(), 2u);
    EXPECT_EQ(p.gates[0].name, u"G1 – Start"_s);
    EXPECT_TRUE(p.gates[0].freigegeben);
    EXPECT_EQ(p.aufgaben[0].gateId, std::nullopt);
    EXPECT_EQ(p.aufgaben[1].gateId, p.gates[1].id);
    EXPECT_EQ(p.aufgaben[2].gateId, p.gates[0].id);
    // The missing milestone becomes a suggestion tied to the new gate, not a task on the board.
    ASSERT_EQ(p.vorschlaege.size(), 1u);
    EXPECT_EQ(p.vorschlaege[0].neuerTitel, u"Rohbau fertig"_s);
    EXPECT_EQ(p.vorschlaege[0].gateId, p.gates[1].id);
}

} // namespace
