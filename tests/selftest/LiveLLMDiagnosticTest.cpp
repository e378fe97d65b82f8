/*
 * Exercises the four diagnostic modes that ask an LLM, with a local test server giving prepared
 * answers. A test stores projects in the isolated data folder, queues the answers and then awaits
 * a mode in-process, comparing its return value and printed text. Two tests start the real program
 * instead, one for the switches and one for many parallel runs. The provider is chosen by
 * environment variables of the whole test process, so set-up must put them in place before a mode
 * runs and tear-down must remove them.
 */
#include "ai/AIError.h"
#include "ai/Config.h"
#include "ai/LLMNetz.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "model/Project.h"
#include "selftest/ConsolidateDiagnostic.h"
#include "selftest/HygieneDiagnostic.h"
#include "selftest/OrchestrierungDiagnostic.h"
#include "selftest/RaciConsolidateDiagnostic.h"
#include "support/LLMTestServer.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::LLMTestServer;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

// Every call makes a new id. The parameter tag gives the creation time in days, so 2 becomes
// 172800 seconds, and tasks made without it share the same time.
ProjektAufgabe aufgabe(const QString& titel, Status status = Status::geplant, Art art = Art::task, int tag = 0)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    a.art = art;
    a.createdAt = Date::fromSeconds(86400.0 * tag);
    return a;
}

// The four live modes in-process, the provider taken from the environment
// and pointing at the loopback LLM service.
class LiveLLMDiagnostic : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        qputenv("KONTX_OPENAI_BASE_URL", (server.baseURL() + u"/v1"_s).toUtf8());
        qputenv("KONTX_OPENAI_MODEL", "gpt-probe");
        qputenv("KONTX_OPENAI_API_KEY", "sk-probe");
        Config::forgetFileEnv();
        // Three seconds keep a request without an answer from holding up the test; the usual limit
        // is ten minutes.
        LLMNetz::setZeitlimit(std::chrono::milliseconds(3000));
    }
    void TearDown() override
    {
        // The variables and the time limit outlive the fixture, so they are put back here or later
        // tests in the same process would inherit them.
        for (const char* name : {"KONTX_OPENAI_BASE_URL", "KONTX_OPENAI_MODEL", "KONTX_OPENAI_API_KEY"})
            qunsetenv(name);
        LLMNetz::setZeitlimit(std::chrono::milliseconds(600'000));
        IsolatedTest::TearDown();
    }

    // Replaces the whole stored list, so a test passes all its projects in one call. The folder is
    // created first because QFile does not do it.
    void speichern(const std::vector<Project>& projekte)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Paths::projectsFile()).path()));
        QFile f(Paths::projectsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeJson(projekte).value());
    }

    struct Lauf {
        // The modes tested here return 0 or 1, so -1 marks a run that has set no result.
        int code = -1;
        QString out;
    };
    // A mode is a coroutine that writes to the stream by reference. Waiting for its end inside
    // this function keeps the stream alive as long as the coroutine needs it.
    template<class Modus> Lauf starte(Modus lauf, const QString& name)
    {
        std::ostringstream out;
        Lauf l;
        l.code = test::warte(lauf(out, name));
        l.out = QString::fromStdString(out.str());
        return l;
    }

    // As a member it is constructed before SetUp runs, which needs its address for the provider
    // variable.
    LLMTestServer server;
};

TEST_F(LiveLLMDiagnostic, ConsolidationThatForgetsTasksStillLosesNone)
{
    Project p;
    p.id = u"p1"_s;
    p.name = u"Neubau Nordwerk"_s;
    // The accepted task "Fertig" is left out, so the numbers sent to the LLM run from 0 to 3 over
    // the other four, and number 2 means "Lieferant wählen".
    p.aufgaben = {aufgabe(u"Angebot einholen"_s, Status::geplant, Art::task, 1),
                  aufgabe(u"Fertig"_s, Status::abgenommen),
                  aufgabe(u"Angebote vergleichen und bewerten lassen"_s, Status::geplant, Art::task, 2),
                  aufgabe(u"Lieferant wählen"_s, Status::geplant, Art::task, 3),
                  aufgabe(u"Vertrag prüfen"_s, Status::geplant, Art::milestone, 4)};
    Project anderes;
    anderes.id = u"p0"_s;
    anderes.name = u"Kantine"_s;
    speichern({anderes, p});
    // The answer merges 1 and 2, names none of 0 and 3, and one entry has no title.
    server.antworten({LLMTestServer::openAI(
        u"{\"milestones\":[],\"aufgaben\":[{\"titel\":\"Lieferant festlegen\",\"quellen\":[1,2,1]},"
        u"{\"quellen\":[1,4]},{\"titel\":\"Einzeln\",\"quellen\":[2]}],\"topics\":[],\"entfallen\":[3]}"_s)});

    // Part of the name in any case is enough for this mode, and the project stored first must be
    // passed over. Only entries with more than one source are listed as merged, repeated or
    // unknown numbers included, and a missing title prints as "?". The open entries go from 4 to
    // 3: one for the merged pair 1 and 2, and one each for 0 and 3.
    const Lauf l = starte(ConsolidateDiagnostic::lauf, u"nordWERK"_s);
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.out, u"consolidatetest: Neubau Nordwerk — 4 offene Einträge, Modell gpt-probe, rufe consolidateBoard …\n"
                     u"\n== Ergebnis: 0 Milestones, 3 Aufgaben, 0 Topics, 1 entfielen ==\n"
                     u"\n-- Einträge, die MEHRERE Quellen bündeln (echte Zusammenfassungen) --\n"
                     u"[A] Lieferant festlegen  <- bündelt [1, 2, 1]\n"
                     u"[A] ?  <- bündelt [1, 4]\n"
                     u"\n== ANWENDEN (applyConsolidation) ==\n"
                     u"Offene Board-Einträge  vorher: 4  ->  nachher: 3\n"
                     u"OK: keine reale Aufgabe verloren (alle überlebt oder nachweislich aufgegangen).\n"_s);
    // The whole consolidation has to manage with a single request.
    EXPECT_EQ(server.anfragen().size(), 1);
}

TEST_F(LiveLLMDiagnostic, UnknownProjectOrFailingLLMEndWithExitCodeOne)
{
    Project p;
    p.id = u"p1"_s;
    p.name = u"Nordwerk"_s;
    p.raci = {RACIEintrag{QUuid::createUuid(), u"Konzept"_s, {}, {}, {}, {}}};
    speichern({p});
    // The std::function type lets the modes share one table, since all take a stream and a name
    // and return a task with the exit code.
    struct Fall {
        const char* name;
        std::function<QCoro::Task<int>(std::ostream&, QString)> modus;
        QString argument;
        QString ausgabe;
    };
    // The stored project is "Nordwerk". An empty name must not match it, even in the mode that
    // accepts part of a name, and it leaves two spaces in the message. Orchestration refuses
    // "nord" because it compares the whole name.
    const Fall faelle[] = {
        {"empty name", ConsolidateDiagnostic::lauf, QString(), u"consolidatetest: Projekt  nicht gefunden\n"_s},
        {"hygiene", HygieneDiagnostic::lauf, u"Süd"_s, u"hygienetest: Projekt Süd nicht gefunden\n"_s},
        {"hygiene with an empty name", HygieneDiagnostic::lauf, QString(), u"hygienetest: Projekt  nicht gefunden\n"_s},
        {"orchestration needs the whole name", OrchestrierungDiagnostic::lauf, u"nord"_s,
         u"orchtest: Projekt nord nicht gefunden\n"_s},
        {"raci", RaciConsolidateDiagnostic::lauf, u"Nordwerk 2"_s, u"racitest: Projekt Nordwerk 2 nicht gefunden\n"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Lauf l = starte(f.modus, f.argument);
        EXPECT_EQ(l.code, 1);
        EXPECT_EQ(l.out, f.ausgabe);
    }
    // An unknown project ends the mode before anything is sent to the LLM.
    EXPECT_TRUE(server.anfragen().isEmpty());

    server.antworten({LLMTestServer::fehler(500)});
    const Lauf raci = starte(RaciConsolidateDiagnostic::lauf, u"NORDWERK"_s);
    EXPECT_EQ(raci.code, 1);
    EXPECT_EQ(raci.out, u"racitest: Projekt Nordwerk, 1 RACI-Zeilen, konsolidiere …\nracitest: FEHLER: http(500)\n"_s);

    // An empty array is valid JSON but not the object the mode expects, so it is reported as bad
    // JSON. This mode prints the readable message of the error, whereas the hygiene mode prints
    // its short name.
    server.antworten({LLMTestServer::openAI(u"[]"_s)});
    const Lauf konsolidierung = starte(ConsolidateDiagnostic::lauf, u"werk"_s);
    EXPECT_EQ(konsolidierung.code, 1);
    EXPECT_TRUE(konsolidierung.out.endsWith(u"consolidatetest: FEHLER: "_s + AIError::badJSON().meldung() + u'\n'))
        << konsolidierung.out.toStdString();
}

TEST_F(LiveLLMDiagnostic, HygieneListsTheSuggestionsTheBacklogCheckWouldFile)
{
    Project p;
    p.id = u"p1"_s;
    p.name = u"Nordwerk"_s;
    // The count of 2 open tasks leaves out the milestone and the accepted entry. The numbering
    // leaves out only the accepted one, so 0 and 1 are the two kick-off entries and 2 is "Doku".
    p.aufgaben = {aufgabe(u"Kick-off durchführen"_s), aufgabe(u"Kick-off erfolgt"_s, Status::geplant, Art::milestone),
                  aufgabe(u"Alt"_s, Status::abgenommen), aufgabe(u"Doku"_s, Status::inBearbeitung)};
    p.keinDuplikatPaare = {u"x|y"_s};
    speichern({p});
    // Two of the four findings survive. The pair with number 7 points to no entry, and the orphan
    // finding for the milestone, number 1, gives no suggestion either.
    server.antworten({LLMTestServer::openAI(
        u"{\"duplikate\":[{\"a\":1,\"b\":0,\"score\":85,\"begruendung\":\"gleiches Ereignis\"},{\"a\":0,\"b\":7}],"
        u"\"bereits_erledigt\":[],\"vermutlich_erledigt\":[{\"nummer\":2}],\"verwaiste\":[{\"nummer\":1}]}"_s)});

    const Lauf l = starte(HygieneDiagnostic::lauf, u"nordwerk"_s);
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.out, u"hygienetest: Nordwerk — 2 offene Tasks, 1 Kein-Duplikat-Paar(e), prüfe …\n"
                     u"\n== 2 Vorschlag/Vorschläge ==\n"
                     u"[Mögliches Duplikat] 85% Ziel: Kick-off erfolgt | geht auf: Kick-off durchführen\n"
                     u"   Beleg: gleiches Ereignis\n"
                     u"[Vermutlich erledigt] Ziel: Doku\n"
                     u"   „Doku“ scheint erledigt — zur Abnahme stellen?\n"_s);

    server.antworten({LLMTestServer::openAI(u"kein JSON"_s)});
    const Lauf fehler = starte(HygieneDiagnostic::lauf, u"nordwerk"_s);
    EXPECT_EQ(fehler.code, 1);
    EXPECT_TRUE(fehler.out.endsWith(u"hygienetest: FEHLER: badJSON\n"_s));
}

TEST_F(LiveLLMDiagnostic, OrchestrationAndRaciPrintTheAnswerAsItCame)
{
    Project p;
    p.id = u"p1"_s;
    p.name = u"Nordwerk"_s;
    // The title is longer than the report shows: it is cut after 60 characters, in the middle of
    // "verbinden".
    p.aufgaben = {aufgabe(u"Schnittstelle bauen und mit dem Altsystem der Buchhaltung verbinden, inklusive Tests"_s)};
    p.raci = {RACIEintrag{QUuid::createUuid(), u"Konzept"_s, u"Eva"_s, u"Jo"_s, u"Li"_s, u"Alle"_s},
              RACIEintrag{QUuid::createUuid(), u"Kanal einrichten"_s, {}, {}, {}, {}}};
    speichern({p});

    // There is one task, so only number 0 has a title. A missing number prints as -1, number 1
    // stays as it came with "?" for its title, and a missing person is also "?". The answer has no
    // list of measures, which prints as "(keine)".
    server.antworten({LLMTestServer::openAI(
        u"{\"einschaetzung\":\"Machbar.\",\"zuweisungen\":[{\"nummer\":0,\"person\":\"Eva\",\"begruendung\":\"kann das\"},"
        u"{\"person\":\"Jo\"},{\"nummer\":1}]}"_s)});
    const Lauf orch = starte(OrchestrierungDiagnostic::lauf, u"NORDWERK"_s);
    EXPECT_EQ(orch.code, 0);
    EXPECT_EQ(orch.out, u"orchtest: Nordwerk — 1 Pool-Tasks, orchestriere …\n"
                        u"\nEinschätzung: Machbar.\n"
                        u"\nZuweisungen:\n"
                        u"  [0] Schnittstelle bauen und mit dem Altsystem der Buchhaltung ve -> Eva\n"
                        u"      kann das\n"
                        u"  [-1] ? -> Jo\n"
                        u"  [1] ? -> ?\n"
                        u"\nMaßnahmen:\n  (keine)\n"_s);

    // Source numbers are printed unchecked, so 2 and 5 appear although only rows 0 and 1 exist.
    // Among the removed rows only number 1 finds its name; -3 and 2 get "?". The count "2 -> 2"
    // compares stored rows with rows in the answer and does not subtract the removed ones.
    server.antworten({LLMTestServer::openAI(
        u"{\"zeilen\":[{\"aufgabe\":\"Konzept\",\"responsible\":\"Eva\",\"accountable\":\"Jo\",\"quellen\":[0,2,5]},"
        u"{\"aufgabe\":\"Betrieb\"}],\"entfernt\":[{\"nummer\":1,\"grund\":\"Einzelaufgabe -> Board\"},{\"nummer\":-3},"
        u"{\"nummer\":2,\"grund\":\"x\"}]}"_s)});
    const Lauf raci = starte(RaciConsolidateDiagnostic::lauf, u"Nordwerk"_s);
    EXPECT_EQ(raci.code, 0);
    EXPECT_EQ(raci.out, u"racitest: Projekt Nordwerk, 2 RACI-Zeilen, konsolidiere …\n"
                        u"racitest: Vorschlag 2 -> 2 Zeilen\n"
                        u"  ▸ Konzept  [aus: 0,2,5]\n"
                        u"      R: Eva | A: Jo\n"
                        u"  ▸ Betrieb  [aus: ]\n"
                        u"      R:  | A: \n"
                        u"  ✕ [1] Kanal einrichten — Einzelaufgabe -> Board\n"
                        u"  ✕ [-3] ? — \n"
                        u"  ✕ [2] ? — x\n"_s);
}

// The dispatcher hands each switch to its mode.
TEST_F(LiveLLMDiagnostic, TheProgramRunsEachModeBehindItsSwitch)
{
    // No project is stored, so each mode stops at its lookup. The prefix of the message shows
    // which mode the switch has reached.
    for (const auto& [schalter, zeile] : {std::pair{u"--consolidatetest"_s, u"consolidatetest: Projekt Süd nicht gefunden\n"_s},
                                          std::pair{u"--hygienetest"_s, u"hygienetest: Projekt Süd nicht gefunden\n"_s},
                                          std::pair{u"--orchtest"_s, u"orchtest: Projekt Süd nicht gefunden\n"_s},
                                          std::pair{u"--racitest"_s, u"racitest: Projekt Süd nicht gefunden\n"_s}}) {
        SCOPED_TRACE(schalter.toStdString());
        QProcessEnvironment environment = processEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        const auto result = test::runProgram({schalter, u"Süd"_s}, environment, 30000);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, zeile);
    }
}

// exit() while the LLM network thread still sits in the socket code
// crashed about one run in two hundred after a complete report.
TEST_F(LiveLLMDiagnostic, LiveModesEndWithoutACrashRunAfterRun)
{
    Project p;
    p.id = u"p1"_s;
    p.name = u"Nordwerk"_s;
    p.aufgaben = {aufgabe(u"Schnittstelle bauen"_s)};
    p.raci = {RACIEintrag{QUuid::createUuid(), u"Konzept"_s, u"Eva"_s, u"Jo"_s, u"Li"_s, u"Alle"_s}};
    speichern({p});
    // The answer has the form for orchestration only. The other modes may end with an error, which
    // is why exit code 1 is accepted below as well as 0.
    server.antworten({LLMTestServer::openAI(u"{\"einschaetzung\":\"Machbar.\",\"zuweisungen\":[{\"nummer\":0,\"person\":\"Eva\"}]}"_s)});

    QProcessEnvironment umgebung = processEnvironment();
    umgebung.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const QStringList modi{u"--orchtest"_s, u"--hygienetest"_s, u"--consolidatetest"_s, u"--racitest"_s};
    // The runs take the four modes in turn, which gives 75 runs for each.
    constexpr int laeufe = 300;
    constexpr int nebeneinander = 8;
    int gestartet = 0;
    int fertig = 0;
    QStringList abstuerze;
    QEventLoop loop;
    // Starts one process. It is a std::function and not auto because the lambda calls itself by
    // name when a run ends.
    std::function<void()> starten = [&] {
        const int nummer = gestartet++;
        // As a child of the loop, a process still running after the time limit is killed when the
        // loop is destroyed.
        auto* prozess = new QProcess(&loop);
        prozess->setProcessEnvironment(umgebung);
        // The process pointer and the number are captured by value because they are locals of a
        // call that has returned by then. The counters, the list and the loop live in the test
        // body and outlast loop.exec().
        QObject::connect(prozess, &QProcess::finished, &loop, [&, prozess, nummer](int code, QProcess::ExitStatus status) {
            const QString out = QString::fromUtf8(prozess->readAllStandardOutput());
            // A run is bad if it was ended by a signal, returned a code other than 0 or 1, or
            // printed nothing. Each one is noted with its number and mode, so that a rare failure
            // can be told apart.
            if (status != QProcess::NormalExit || (code != 0 && code != 1) || out.isEmpty())
                abstuerze.append(u"Lauf %1 (%2): Status %3, Code %4, Ausgabe %5"_s.arg(nummer)
                                     .arg(modi[nummer % modi.size()])
                                     .arg(int(status))
                                     .arg(code)
                                     .arg(out.size()));
            // The process is still emitting its signal here, so it must not be deleted directly.
            prozess->deleteLater();
            // Each finished run starts the next until all 300 have been started: 8 at the
            // beginning and 292 from here. The remaining ones then run out, and the last to finish
            // ends the loop.
            if (++fertig == laeufe)
                loop.quit();
            else if (gestartet < laeufe)
                starten();
        });
        prozess->start(test::programPath(), {modi[nummer % modi.size()], u"nordwerk"_s});
    };
    for (int i = 0; i < nebeneinander; ++i)
        starten();
    // A process that cannot be started emits no finished signal, so without this limit of five
    // minutes the loop could wait forever.
    QTimer::singleShot(300'000, &loop, &QEventLoop::quit); // about 20 s on an idle machine
    loop.exec();
    // Falls short if the time limit ended the loop, even when none of the finished runs crashed.
    EXPECT_EQ(fertig, laeufe);
    EXPECT_TRUE(abstuerze.isEmpty()) << abstuerze.join(u'\n').toStdString();
}

} // namespace
