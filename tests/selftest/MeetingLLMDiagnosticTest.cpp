/*
 * Checks self-test modes that ask an LLM about a stored meeting, comparing printed text, exit code
 * and the prompt that was sent. A typical test stores a session with speichere, hands the server
 * member an answer, runs a mode and then reads the prompt back through gesendet(). The first four
 * tests run the mode's coroutine inside this process and collect its text in the shared stream
 * out. The last test starts the real program instead. An answer has to be in place before the run,
 * because the mode requests it while running.
 */
#include "selftest/DeadlineDiagnostic.h"
#include "selftest/NameFixDiagnostic.h"
#include "selftest/ProtokollDiagnostic.h"

#include "PlanungsDaten.h"
#include "ai/Config.h"
#include "base/JsonValue.h"
#include "base/Paths.h"
#include "model/Session.h"
#include "support/LLMTestServer.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sstream>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using namespace planung_test;
using test::LLMTestServer;

// Names the same moment as createdAt in sitzung(), so id and printed date agree.
const QString sitzungsId = u"20260305-143000"_s;

// The live modes with the provider taken from the environment, pointed at the
// loopback LLM service.
class MeetingLLMDiagnostic : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        // The base class goes first so that the variables are set on top of its isolated
        // environment. The server is a fixture member and so already exists here, which umgebung()
        // needs for the address.
        IsolatedTest::SetUp();
        for (const auto& [name, wert] : umgebung())
            qputenv(name.toUtf8().constData(), wert.toUtf8());
        Config::forgetFileEnv();
    }
    void TearDown() override
    {
        // Unsets the same names that SetUp set, since the process environment outlives the fixture
        // and would leak into later tests in this binary.
        for (const auto& [name, wert] : umgebung())
            qunsetenv(name.toUtf8().constData());
        Config::forgetFileEnv();
        IsolatedTest::TearDown();
    }

    // One list feeds SetUp, TearDown and programm(), so a variable added here reaches both the
    // in-process runs and the child process. It is a function because the base URL depends on the
    // running server.
    std::vector<std::pair<QString, QString>> umgebung() const
    {
        return {{u"KONTX_OPENAI_BASE_URL"_s, server.baseURL() + u"/v1"_s},
                {u"KONTX_OPENAI_MODEL"_s, u"gpt-test"_s},
                {u"KONTX_OPENAI_API_KEY"_s, u"sk-test"_s}};
    }

    // Braced initialisers are evaluated left to right, so the task has finished before out is
    // read. With the two members swapped, the text would be taken before the mode had printed it.
    template<class Lauf> Lauf laufe(QCoro::Task<int> task)
    {
        return {test::warte(std::move(task)), QString::fromStdString(out.str())};
    }
    planung_test::Lauf deadline(const QString& id)
    {
        // Empties the stream left over from an earlier run in the same test; otherwise the exact
        // comparisons would see both reports. The coroutine writes to the member out, which
        // outlives it.
        out.str({});
        return laufe<planung_test::Lauf>(DeadlineDiagnostic::lauf(out, id));
    }
    planung_test::Lauf namefix(const QString& id)
    {
        out.str({});
        return laufe<planung_test::Lauf>(NameFixDiagnostic::lauf(out, id));
    }

    // The user prompt of the last request.
    QString gesendet() const
    {
        // With no request recorded the index is -1, and value() then yields a default element
        // instead of reading out of range.
        const auto anfragen = server.anfragen();
        const auto doc = JsonDocument::parse(anfragen.value(anfragen.size() - 1).body);
        if (!doc)
            return {};
        const auto nachrichten = doc->root()["messages"].elements().toVector();
        // Message 0 is skipped and message 1 holds the user prompt. A shorter list gives an empty
        // string, so a test fails on its comparison and not on a bad index.
        return nachrichten.size() < 2 ? QString() : nachrichten[1]["content"].toString().value_or(QString());
    }

    test::ProgramResult programm(const QStringList& argumente)
    {
        // The child process gets its provider settings through this environment object, and the
        // offscreen platform lets Qt start without a display.
        QProcessEnvironment umg = processEnvironment();
        umg.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        for (const auto& [name, wert] : umgebung())
            umg.insert(name, wert);
        return test::runProgramServing(argumente, umg);
    }

    // The misspelt names and odd start times are deliberate test data. Efa occurs once in the
    // title and once in each segment, which gives the three places the name test expects. The
    // starts 3.5 and 75.9 show that the protocol prompt cuts to whole seconds: 00:03 and 01:15.
    static Session sitzung()
    {
        Session s;
        s.id = sitzungsId;
        s.title = u"Abstimmung mit Efa"_s;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        s.duration = 600;
        s.segments = {Segment{.start = 3.5, .end = 5, .text = u"Efa Rot und Jan Berk"_s},
                      Segment{.start = 75.9, .end = 80, .text = u"Efa kommt"_s}};
        return s;
    }

    std::ostringstream out;
    LLMTestServer server;
};

TEST_F(MeetingLLMDiagnostic, DeadlineRunPrintsTheDaysOfTheToDosWithoutDate)
{
    Session s = sitzung();
    Analysis a;
    // Covers three cases: a deadline in words, a real date, and neither. The first and third count
    // as being without a date, hence the 2 in the report.
    a.todos = {Todo{.aufgabe = u"Angebot an die Stadtwerke schicken und die Preisliste gegenprüfen lassen"_s, .frist = u"bis Freitag"_s},
               Todo{.aufgabe = u"Datiert"_s, .fristDatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(0, 0)))},
               Todo{.aufgabe = u"Statik"_s}};
    s.analysis = a;
    speichere(Paths::stateFile(), std::vector<Session>{s});
    // Index 1 belongs to the task that already has a date, so its answer must not show up in the
    // report. Index 2 gets no answer and is printed with a dash.
    server.antworten({LLMTestServer::openAI(u"{\"fristen\":[{\"index\":0,\"datum\":\"2026-03-06\"},{\"index\":1,\"datum\":\"2026-04-01\"}]}"_s)});

    const auto lauf = deadline(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 0);
    // Indices are positions in the full to-do list, so the report goes from 0 to 2 instead of
    // renumbering. The task text is cut after 55 characters here.
    EXPECT_EQ(lauf.out, u"deadlinetest: Meeting 20260305-143000 vom 2026-03-05, 2 ToDos ohne Datum\n"
                        "  [0] 2026-03-06  Angebot an die Stadtwerke schicken und die Preisliste g (Frist: bis Freitag)\n"
                        "  [2] —  Statik (Frist: -)\n"_s)
        << lauf.out.toStdString();
    EXPECT_TRUE(gesendet().startsWith(u"Meeting-Datum: 2026-03-05 (Donnerstag)\n"_s));
    // The prompt keeps the full task text that the report shortens, uses the same indices 0 and 2,
    // and leaves out the deadline part when there is none.
    EXPECT_TRUE(gesendet().endsWith(u"\nAufgaben:\n0. Angebot an die Stadtwerke schicken und die Preisliste gegenprüfen lassen"
                                    " — Frist laut Meeting: bis Freitag\n2. Statik"_s))
        << gesendet().toStdString();
}

TEST_F(MeetingLLMDiagnostic, DeadlineRunEdgesAndFailures)
{
    // Nothing has been stored yet, so the run fails on the session file itself.
    auto lauf = deadline(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.startsWith(u"deadlinetest: FEHLER: Sitzungsdatei "_s)) << lauf.out.toStdString();

    Session ohneAnalyse = sitzung();
    ohneAnalyse.id = u"20260306-090000"_s;
    Session alleDatiert = sitzung();
    // A date value of zero still counts as a date, because what matters is whether the optional is
    // set.
    alleDatiert.analysis = Analysis{.todos = {Todo{.aufgabe = u"a"_s, .fristDatum = Date{0}}}};
    speichere(Paths::stateFile(), std::vector<Session>{ohneAnalyse, alleDatiert});
    // A session without analysis and an id with one extra character end in the same message. The
    // id has to match in full.
    for (const QString& id : {u"20260306-090000"_s, u"20260305-143000X"_s}) {
        lauf = deadline(id);
        EXPECT_EQ(lauf.exitCode, 1);
        EXPECT_EQ(lauf.out, u"deadlinetest: Session/ToDos nicht gefunden\n"_s);
    }
    // Proves that the three failed runs above stopped before contacting the provider.
    EXPECT_TRUE(server.anfragen().isEmpty());

    // Nothing without a date: the question is still asked, and nothing follows.
    server.antworten({LLMTestServer::openAI(u"{}"_s)});
    lauf = deadline(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out, u"deadlinetest: Meeting 20260305-143000 vom 2026-03-05, 0 ToDos ohne Datum\n"_s);
    EXPECT_EQ(server.anfragen().size(), 1);

    server.antworten({LLMTestServer::fehler(500)});
    lauf = deadline(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 1);
    // The leading line break in the expected text shows that the heading was already printed when
    // the request failed.
    EXPECT_TRUE(lauf.out.endsWith(u"\ndeadlinetest: FEHLER: Server-Fehler (HTTP 500).\n"_s)) << lauf.out.toStdString();
}

TEST_F(MeetingLLMDiagnostic, NameFixRunCountsEachCorrectionOnAFreshCopy)
{
    Session s = sitzung();
    s.projectId = u"nordwerk"_s;
    Project p;
    p.id = u"nordwerk"_s;
    p.name = u"Nordwerk"_s;
    p.systemwissen = u"Kontorix-Projekt"_s;
    p.beteiligte = {Beteiligter{.id = QUuid::createUuid(), .name = u"Eva Roth"_s}, Beteiligter{.id = QUuid::createUuid(), .name = u"Jan Berg"_s}};
    speichere(Paths::stateFile(), std::vector<Session>{s});
    speichere(Paths::projectsFile(), std::vector<Project>{p});
    // The second answer writes the person in lower case and the third has null. The report shows
    // the first with the team's spelling, Eva Roth, and leaves the bracket out for the second.
    server.antworten({LLMTestServer::openAI(u"{\"korrekturen\":["
                                            "{\"falsch\":\"Efa\",\"richtig\":\"Eva\",\"person\":\"Eva Roth\"},"
                                            "{\"falsch\":\"Efa Rot\",\"richtig\":\"Eva Roth\",\"person\":\"eva roth\"},"
                                            "{\"falsch\":\"Berk\",\"richtig\":\"Berg\",\"person\":null}]}"_s)});

    const auto lauf = namefix(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 0);
    // Each count starts from the unchanged session. Had the first correction been kept, Efa Rot
    // would already read Eva Rot and the second line would count 0 instead of 1.
    EXPECT_EQ(lauf.out, u"namefixtest: Session 20260305-143000, Projekt: Nordwerk, Team: 2 Personen\n"
                        "  „Efa“ -> „Eva“  [Person: Eva Roth]  (3 Stelle(n))\n"
                        "  „Efa Rot“ -> „Eva Roth“  [Person: Eva Roth]  (1 Stelle(n))\n"
                        "  „Berk“ -> „Berg“  (1 Stelle(n))\n"_s);
    EXPECT_EQ(gesendet(), u"TEAMLISTE (korrekte Schreibweisen):\n- Eva Roth\n- Jan Berg\n\nPROJEKTWISSEN (Auszug):\nKontorix-Projekt\n\n"
                          "TRANSKRIPT:\nEfa Rot und Jan Berk\nEfa kommt"_s);
}

TEST_F(MeetingLLMDiagnostic, NameFixRunWithoutProjectAndItsFailures)
{
    Session s = sitzung();
    // The id points to a project that is not stored. The run goes on with a dash and an empty
    // team, and the prompt drops the project knowledge section.
    s.projectId = u"gibtsnicht"_s;
    speichere(Paths::stateFile(), std::vector<Session>{s});
    server.antworten({LLMTestServer::openAI(u"{\"korrekturen\":[]}"_s)});
    auto lauf = namefix(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out, u"namefixtest: Session 20260305-143000, Projekt: —, Team: 0 Personen\n  keine Korrekturen vorgeschlagen\n"_s);
    EXPECT_EQ(gesendet(), u"TEAMLISTE: (keine hinterlegt)\n\nTRANSKRIPT:\nEfa Rot und Jan Berk\nEfa kommt"_s);

    // The trailing blank is not trimmed, so the lookup fails and the message shows two blanks
    // before nicht.
    lauf = namefix(u"20260305-143000 "_s);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_EQ(lauf.out, u"namefixtest: Session 20260305-143000  nicht gefunden\n"_s);

    // Prose instead of JSON has to be an error, not the same as an empty list of corrections.
    server.antworten({LLMTestServer::openAI(u"Alles richtig geschrieben."_s)});
    lauf = namefix(sitzungsId);
    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.out.endsWith(u"\nnamefixtest: FEHLER: Antwort nicht als JSON lesbar.\n"_s)) << lauf.out.toStdString();
}

// The dispatcher starts the three modes as tasks of the real program.
TEST_F(MeetingLLMDiagnostic, ProgramRunsTheModesAgainstTheConfiguredProvider)
{
    Session s = sitzung();
    s.analysis = Analysis{.todos = {Todo{.aufgabe = u"Statik"_s}}};
    speichere(Paths::stateFile(), std::vector<Session>{s});

    server.antworten({LLMTestServer::openAI(u"{\"fristen\":[{\"index\":0,\"datum\":\"2026-03-13\"}]}"_s)});
    auto ergebnis = programm({u"--deadlinetest"_s, sitzungsId});
    EXPECT_TRUE(ergebnis.finished);
    EXPECT_EQ(ergebnis.exitCode, 0);
    EXPECT_EQ(ergebnis.out, u"deadlinetest: Meeting 20260305-143000 vom 2026-03-05, 1 ToDos ohne Datum\n"
                            "  [0] 2026-03-13  Statik (Frist: -)\n"_s);

    server.antworten({LLMTestServer::openAI(u"{\"korrekturen\":[{\"falsch\":\"Berk\",\"richtig\":\"Berg\"}]}"_s)});
    ergebnis = programm({u"--namefixtest"_s, sitzungsId});
    EXPECT_EQ(ergebnis.exitCode, 0);
    EXPECT_EQ(ergebnis.out, u"namefixtest: Session 20260305-143000, Projekt: —, Team: 0 Personen\n  „Berk“ -> „Berg“  (1 Stelle(n))\n"_s);

    const QString docx = env().root() + u"/protokoll.docx"_s;
    // The answer is wrapped in a Markdown code fence, which the mode must strip before parsing.
    // Lists missing from it, such as termine, are reported as 0.
    server.antworten({LLMTestServer::openAI(u"```json\n{\"projekt\":\"Nordwerk\",\"titel\":\"Abstimmung\",\"anlass\":\"Start\","
                                            "\"teilnehmende\":\"Eva Roth (Roth GmbH)\",\"kontext\":[\"### Statik\",\"- bis Mai\"],"
                                            "\"todos\":[{\"aufgabe\":\"Statik\",\"verantwortlich\":\"Jan\",\"termin\":\"Mai\"}],"
                                            "\"naechster_meilenstein\":\"Statik im Mai.\"}\n```"_s)});
    ergebnis = programm({u"--protokolltest"_s, sitzungsId, docx});
    EXPECT_EQ(ergebnis.exitCode, 0);
    // The byte count is read from the written file, so the test does not depend on a fixed
    // document size.
    EXPECT_EQ(ergebnis.out, u"protokolltest: Session 20260305-143000, 2 Segmente, erzeuge Protokoll …\n"
                            "  Stammdaten: 0 im Pool, 0 Beteiligte (kein Projekt zugeordnet)\n"
                            "  projekt: Nordwerk\n  titel: Abstimmung\n  anlass: Start\n  teilnehmende: Eva Roth (Roth GmbH)\n"
                            "  kontext: 2 Absätze · verantwortlichkeiten: 0 · festlegungen: 0 · todos: 1 · termine: 0\n"
                            "  meilenstein: Statik im Mai.\n"
                            "protokolltest: geschrieben -> "_s + docx + u" ("_s + QString::number(QFileInfo(docx).size()) + u" Bytes)\n"_s);
    EXPECT_TRUE(gesendet().startsWith(u"Meeting-Datum: 2026-03-05.\n\n\n\nHier ist das Transkript:\n\n[00:03] Efa Rot und Jan Berk\n[01:15] Efa kommt"_s))
        << gesendet().toStdString();

    // A cut-off answer ends the run with the German message and writes nothing.
    QFile::remove(docx);
    // The string and the object are never closed, which is how an answer looks when the output
    // limit cuts it off.
    server.antworten({LLMTestServer::openAI(u"{\"titel\":\"Abstimm"_s)});
    ergebnis = programm({u"--protokolltest"_s, sitzungsId, docx});
    EXPECT_EQ(ergebnis.exitCode, 1);
    EXPECT_TRUE(ergebnis.out.endsWith(u"\nprotokolltest: FEHLER: Die Antwort der KI bricht mitten im Text ab — sie war für das "
                                      "Ausgabebudget zu lang. Erneut versuchen; bleibt es dabei, ist das Gespräch für einen "
                                      "Durchgang zu umfangreich.\n"_s))
        << ergebnis.out.toStdString();
    // Meaningful because the document of the successful run was removed before this one started.
    EXPECT_FALSE(QFile::exists(docx));
}

} // namespace
} // namespace kx
