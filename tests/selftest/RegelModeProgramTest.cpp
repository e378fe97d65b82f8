/*
 * Starts the program with --flowtest, --gatetest or --berichttest and compares exit code and
 * printed text. The builder functions put together five small projects, which SetUp stores as
 * projects.json in the test's data folder before each test; the program then picks projects by a
 * part of their name, ignoring case. The expected counts and lines follow directly from these
 * projects, so a change to one builder can touch several tests. An argument that matches nothing
 * is an error for --flowtest, but not for the other two modes.
 */
#include "PlanungsDaten.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include "model/Project.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;

// The default owner keeps a task from setting off the rule for tasks without one; pass an empty
// string to get such a hit. The gate stays unset, and since the id is random, links have to be
// made from the id of the finished object.
ProjektAufgabe eintrag(const QString& titel, Status status = Status::geplant, const QString& verantwortlich = QStringLiteral("Eva"))
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    a.verantwortlich = verantwortlich;
    a.quelle = QStringLiteral("manuell");
    return a;
}

Flow regel(const QString& name, Flow::Trigger trigger, Flow::Aktion aktion, Flow::Modus modus, bool aktiv = true)
{
    // Designated initializers must follow the order in which Flow declares its members, so
    // reordering them there or here breaks the build.
    return Flow{.id = QUuid::createUuid(), .name = name, .aktiv = aktiv, .trigger = trigger, .aktion = aktion, .modus = modus,
                .schwelle = std::nullopt};
}

// Criteria are given by name only and none gets confirmed. A gate with two of them is therefore
// reported with 2 of 2 open.
ProjektGate gate(const QString& name, int reihenfolge, bool freigegeben = false, std::vector<QString> kriterien = {})
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    g.reihenfolge = reihenfolge;
    g.freigegeben = freigegeben;
    g.kriterien = std::move(kriterien);
    return g;
}

Project projekt(const QString& name)
{
    Project p;
    // The id is derived from the name, so two projects need names that differ in more than upper
    // and lower case.
    p.id = name.toLower();
    p.name = name;
    return p;
}

// Hits of every kind of listing line: a forced mode with seven hits, a
// proposal, an inactive rule and a direct gate rule.
Project mitTreffern()
{
    using T = Flow::Trigger;
    using A = Flow::Aktion;
    using M = Flow::Modus;
    Project p = projekt(QStringLiteral("Projekt ALPHA 2"));
    const ProjektGate g1 = gate(QStringLiteral("G1"), 0);
    p.gates = {g1};
    // The listing shows five hits per rule and sums up the rest, so seven tasks without owner give
    // five lines and "… und 2 weitere". With five or fewer that last line would never appear.
    for (int i = 1; i <= 7; ++i)
        p.aufgaben.push_back(eintrag(QStringLiteral("Owner %1").arg(i), Status::geplant, QString()));
    // Has an owner, so it hits only the rule for tasks awaiting acceptance without a check task,
    // not the one for missing owners.
    p.aufgaben.push_back(eintrag(QStringLiteral("Abnahme offen"), Status::zurAbnahme));
    ProjektAufgabe fertig = eintrag(QStringLiteral("Fertig"), Status::abgenommen);
    // The only task of the gate, and it is accepted. That makes the gate rule fire; a further open
    // task on G1 would silence it.
    fertig.gateId = g1.id;
    p.aufgaben.push_back(fertig);
    // The first rule asks for direct mode with an action that changes a status, which the program
    // turns into a proposal. The last one is direct too, but only suggests the wizard and may stay
    // so.
    p.flows = {regel(QStringLiteral("Status direkt"), T::taskOhneOwner, A::statusVorschlag, M::direkt),
               regel(QStringLiteral("Info"), T::zurAbnahmeOhnePruefTask, A::benachrichtigung, M::viaPLDialog),
               regel(QStringLiteral("Aus"), T::fristUeberschritten, A::benachrichtigung, M::direkt, false),
               regel(QStringLiteral("Gate"), T::gateKriterienErfuellt, A::wizardVorschlagen, M::direkt)};
    return p;
}

Project ruhig()
{
    Project p = projekt(QStringLiteral("Ruhig"));
    // The only task has an owner while the only rule looks for tasks without one, so the project
    // gives no hit at all.
    p.aufgaben = {eintrag(QStringLiteral("Hat Owner"))};
    p.flows = {regel(QStringLiteral("Ruhe"), Flow::Trigger::taskOhneOwner, Flow::Aktion::benachrichtigung, Flow::Modus::viaPLDialog)};
    return p;
}

Project ohneRegeln()
{
    Project p = projekt(QStringLiteral("Ohne Regeln"));
    // No rules are set, which makes --flowtest fall back to its standard set. One task lacks an
    // owner and the other has one, so exactly one hit is expected.
    p.aufgaben = {eintrag(QStringLiteral("Niemandes Sache"), Status::geplant, QString()), eintrag(QStringLiteral("Klar"))};
    return p;
}

Project bauNord()
{
    Project p = projekt(QStringLiteral("Bau Nord"));
    const ProjektGate ausbau = gate(QStringLiteral("G2 Ausbau"), 1, false, {QStringLiteral("Abnahme"), QStringLiteral("Doku")});
    const ProjektGate rohbau = gate(QStringLiteral("G1 Rohbau"), 0, true);
    // Stored against their order on purpose: G2 has position 1 and comes first, G1 has position 0.
    // The listing must still print G1 before G2.
    p.gates = {ausbau, rohbau};
    ProjektAufgabe offen = eintrag(QStringLiteral("Keller"));
    // An open task on a gate that is already released: the gate stays "freigegeben" and the open
    // task is merely mentioned.
    offen.gateId = rohbau.id;
    ProjektAufgabe fertig = eintrag(QStringLiteral("Estrich"), Status::abgenommen);
    // The task is accepted, so only the two unconfirmed criteria are left to block this gate.
    fertig.gateId = ausbau.id;
    p.aufgaben = {offen, fertig};
    return p;
}

Project bauSued()
{
    Project p = projekt(QStringLiteral("Bau Süd"));
    const ProjektGate planung = gate(QStringLiteral("G1 Planung"), 0);
    p.gates = {planung};
    for (const QString& titel : {QStringLiteral("Statik klären"), QStringLiteral("Zufahrt klären")}) {
        ProjektAufgabe topic = eintrag(titel);
        // Topics are counted apart from tasks. With two topics and no task the gate reports that
        // no tasks are assigned, and the open topics do not block it.
        topic.art = ProjektAufgabe::Art::topic;
        topic.gateId = planung.id;
        p.aufgaben.push_back(topic);
    }
    return p;
}

class RegelModeProgram : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        // The tests rely on the names and on this order: "alpha", "ruhig" and "ohne" each match
        // one project, "bau" matches two, with Bau Nord ahead of Bau Süd. A new project whose name
        // contains one of these words would change the results.
        speichere(dataDir() + QStringLiteral("/projects.json"),
                  std::vector<Project>{ohneRegeln(), bauNord(), mitTreffern(), ruhig(), bauSued()});
    }

    test::ProgramResult run(const QStringList& arguments)
    {
        QProcessEnvironment environment = processEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto result = test::runProgram(arguments, environment, 60000);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }

    // Returns the raw bytes, so a comparison also notices a file that was written again with the
    // same content in another layout.
    QByteArray projektDatei() const
    {
        QFile file(dataDir() + QStringLiteral("/projects.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

TEST_F(RegelModeProgram, FlowTestListsRulesWithTheirHitsAndPassesOnAProjectWithHits)
{
    const auto result = run({QStringLiteral("--flowtest"), QStringLiteral("alpha")});
    EXPECT_EQ(result.exitCode, 0);
    // The totals add up over the rules: 7 + 1 + 0 + 1 = 9 hits. The seven forced ones and the one
    // with the dialog make 8 proposals, which leaves the gate rule as the 1 direct hit. The
    // inactive rule counts among the 4 flows but reports no hits. A second evaluation right after
    // the first must yield 0 entries, since all 9 have just been reported.
    EXPECT_EQ(result.out, QStringLiteral("flowtest: Projekt ALPHA 2 — 4 Flow(s), 9 Aufgaben, 1 Gates\n"
                                         "\n"
                                         "  ● Status direkt\n"
                                         "      Aufgabe ohne Verantwortlichen → Status-Vorschlag  ·  PL-Dialog  [Modus erzwungen]\n"
                                         "      · „Owner 1“ ohne Verantwortlichen\n"
                                         "      · „Owner 2“ ohne Verantwortlichen\n"
                                         "      · „Owner 3“ ohne Verantwortlichen\n"
                                         "      · „Owner 4“ ohne Verantwortlichen\n"
                                         "      · „Owner 5“ ohne Verantwortlichen\n"
                                         "      … und 2 weitere\n"
                                         "\n"
                                         "  ● Info\n"
                                         "      Aufgabe zur Abnahme ohne Prüfaufgabe → Benachrichtigung  ·  PL-Dialog\n"
                                         "      · „Abnahme offen“ wartet auf Abnahme\n"
                                         "\n"
                                         "  ○ Aus\n"
                                         "      Frist überschritten → Benachrichtigung  ·  direkt\n"
                                         "      keine Treffer\n"
                                         "\n"
                                         "  ● Gate\n"
                                         "      Gate-Kriterien erfüllt → Wizard vorschlagen  ·  direkt\n"
                                         "      · Gate „G1“ vollständig abgenommen\n"
                                         "\n"
                                         "9 Treffer gesamt · 8 als Vorschlag · 1 direkt\n"
                                         "Entprellung: erste Auswertung 9 Eintrag/Eintraege, unmittelbar danach 0\n"
                                         "✓ Governance: keine statuswirksame Aktion läuft direkt.\n"));
}

TEST_F(RegelModeProgram, FlowTestFailsWhereNoRuleFiresOrNoProjectMatches)
{
    // No hits means the repeat check would compare nothing with nothing, so the mode counts that
    // as its one violation and exits with 1. The upper-case argument shows that case is ignored in
    // this direction as well.
    const auto ohne = run({QStringLiteral("--flowtest"), QStringLiteral("RUHIG")});
    EXPECT_EQ(ohne.exitCode, 1);
    EXPECT_EQ(ohne.out, QStringLiteral("flowtest: Ruhig — 1 Flow(s), 1 Aufgaben, 0 Gates\n"
                                       "\n"
                                       "  ● Ruhe\n"
                                       "      Aufgabe ohne Verantwortlichen → Benachrichtigung  ·  PL-Dialog\n"
                                       "      keine Treffer\n"
                                       "\n"
                                       "0 Treffer gesamt · 0 als Vorschlag · 0 direkt\n"
                                       "Entprellung: erste Auswertung 0 Eintrag/Eintraege, unmittelbar danach 0\n"
                                       "GOVERNANCE VERLETZT: 1 — das darf nicht vorkommen.\n"
                                       "  · Muster erzeugt keine Treffer — die Entprellung waere nicht pruefbar\n"));

    const auto fehlt = run({QStringLiteral("--flowtest"), QStringLiteral("Gamma")});
    EXPECT_EQ(fehlt.exitCode, 1);
    EXPECT_EQ(fehlt.out, QStringLiteral("flowtest: Projekt Gamma nicht gefunden\n"));
}

TEST_F(RegelModeProgram, FlowTestOnAProjectWithoutRulesUsesTheStandardRulesAndWritesNothing)
{
    const QByteArray vorher = projektDatei();
    const auto result = run({QStringLiteral("--flowtest"), QStringLiteral("ohne")});
    EXPECT_EQ(result.exitCode, 0);
    const QStringList zeilen = result.out.split(u'\n');
    // Only the heading and some passages are compared, not the whole listing. It must say that the
    // five rules are the standard ones and were not saved.
    EXPECT_EQ(zeilen.value(0), QStringLiteral("flowtest: Ohne Regeln — 5 Flow(s) (Standard, nicht gespeichert), 2 Aufgaben, 0 Gates"));
    // This rule changes a status and shows the dialog without the remark about a forced mode,
    // unlike "Status direkt" in the ALPHA project.
    EXPECT_TRUE(result.out.contains(QStringLiteral("  ● Frist überschritten → Status-Vorschlag\n"
                                                   "      Frist überschritten → Status-Vorschlag  ·  PL-Dialog\n"
                                                   "      keine Treffer\n")));
    // A mere notification may run directly, so the one hit counts as direct and not as a proposal.
    EXPECT_TRUE(result.out.contains(QStringLiteral("      Aufgabe ohne Verantwortlichen → Benachrichtigung  ·  direkt\n"
                                                   "      · „Niemandes Sache“ ohne Verantwortlichen\n")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("\n1 Treffer gesamt · 0 als Vorschlag · 1 direkt\n")));
    // Byte for byte the same file: using the standard rules must not store them in the project.
    EXPECT_EQ(projektDatei(), vorher);
}

// Every run of --gatetest prints this built-in sample first, whatever the argument. Its 3 entries
// are two tasks and one topic, which is why the open tasks are counted as 1 of 2.
const QString gateMuster = QStringLiteral("gatetest: Muster „G1 Konzeptfreigabe“ — 2 Kriterien, 3 Eintraege\n"
                                          "  ✗ 1 von 2 Aufgaben noch offen\n"
                                          "  · 1 offenes Topic — nur Gesprächsstand, kein Blocker\n"
                                          "  ✓ Alle 2 Freigabe-Kriterien bestätigt\n");
const QString gateEnde = QStringLiteral("\n✓ Gate-Check: Blocker-Regeln greifen.\n");

TEST_F(RegelModeProgram, GateTestListsEveryStoredProjectContainingTheName)
{
    const auto result = run({QStringLiteral("--gatetest"), QStringLiteral("bau")});
    EXPECT_EQ(result.exitCode, 0);
    // One gate for each state: released, blocked, ready to close. Missing tasks, missing criteria
    // and open topics appear as remarks only; Planung has all three and can still be closed. The
    // wording also follows the number, as in "1 offenes Topic" in the sample and "2 offene Topics"
    // here.
    EXPECT_EQ(result.out, gateMuster
                              + QStringLiteral("\n"
                                               "Bau Nord — 2 Gate(s)\n"
                                               "  G1 Rohbau: freigegeben\n"
                                               "      · 1 von 1 Aufgabe noch offen\n"
                                               "      · Keine Freigabe-Kriterien hinterlegt — geprüft wird nur der Aufgabenstand\n"
                                               "  G2 Ausbau: blockiert\n"
                                               "      · 2 von 2 Freigabe-Kriterien noch nicht bestätigt\n"
                                               "\n"
                                               "Bau Süd — 1 Gate(s)\n"
                                               "  G1 Planung: abschliessbar\n"
                                               "      · Keine Aufgaben zugeordnet — das Gate hängt an keinem Arbeitsstand\n"
                                               "      · 2 offene Topics — nur Gesprächsstand, kein Blocker\n"
                                               "      · Keine Freigabe-Kriterien hinterlegt — geprüft wird nur der Aufgabenstand\n")
                              + gateEnde);
}

TEST_F(RegelModeProgram, GateTestWithoutMatchOrArgumentChecksOnlyTheSample)
{
    // A name without a match adds a line but keeps exit code 0, because the sample has been
    // checked all the same. With no argument that line is left out too.
    const auto keiner = run({QStringLiteral("--gatetest"), QStringLiteral("Brücke")});
    EXPECT_EQ(keiner.exitCode, 0);
    EXPECT_EQ(keiner.out, gateMuster + QStringLiteral("\ngatetest: kein Projekt zu „Brücke“\n") + gateEnde);

    const auto ohne = run({QStringLiteral("--gatetest")});
    EXPECT_EQ(ohne.exitCode, 0);
    EXPECT_EQ(ohne.out, gateMuster + gateEnde);
}

TEST_F(RegelModeProgram, BerichtTestPrintsTheSampleAndTheMatchingStoredReports)
{
    const auto ohne = run({QStringLiteral("--berichttest")});
    EXPECT_EQ(ohne.exitCode, 0);
    // The sample is compared with a fixed file, so its text must not depend on the day of the run.
    EXPECT_EQ(ohne.out, QString::fromUtf8(fixtureDatei(QStringLiteral("bericht/muster.txt"))));

    const auto bau = run({QStringLiteral("--berichttest"), QStringLiteral("BAU")});
    EXPECT_EQ(bau.exitCode, 0);
    // The closing line comes once, after the last report. It is cut from the sample's output
    // before the two beginnings are compared, since the stored reports stand in its place.
    EXPECT_TRUE(bau.out.startsWith(ohne.out.chopped(QStringLiteral("\n✓ Statusbericht: deterministisch, extern ohne Interna.\n").size())));
    // The searched text ends right after "Zeitraum ", so the period of a stored report is left
    // open.
    const qsizetype nord = bau.out.indexOf(QStringLiteral("\n\n\n===== Bau Nord =====\n# Statusbericht Bau Nord\n\nZeitraum "));
    const qsizetype sued = bau.out.indexOf(QStringLiteral("\n\n\n===== Bau Süd =====\n# Statusbericht Bau Süd\n\nZeitraum "));
    // indexOf gives -1 for a missing text, so this also proves that the report is there; the next
    // check then covers both presence and order of the second one.
    EXPECT_GT(nord, 0) << bau.out.toStdString();
    EXPECT_GT(sued, nord);
    EXPECT_TRUE(bau.out.endsWith(QStringLiteral("\n\n✓ Statusbericht: deterministisch, extern ohne Interna.\n")));

    const auto keiner = run({QStringLiteral("--berichttest"), QStringLiteral("Brücke")});
    EXPECT_EQ(keiner.exitCode, 0);
    EXPECT_TRUE(keiner.out.contains(QStringLiteral("\n\nberichttest: kein Projekt zu „Brücke“\n\n✓ Statusbericht")));
}

// An empty name is no part of every name: each mode finds no project.
TEST_F(RegelModeProgram, AnEmptyProjectNameMatchesNoProject)
{
    struct Fall {
        QString schalter;
        int exitCode;
        QString zeile;
    };
    // The empty name shows up as two spaces in the first message and as empty quotation marks in
    // the others. Only --flowtest treats it as a failure.
    const std::vector<Fall> faelle{
        {QStringLiteral("--flowtest"), 1, QStringLiteral("flowtest: Projekt  nicht gefunden\n")},
        {QStringLiteral("--gatetest"), 0, QStringLiteral("\ngatetest: kein Projekt zu „“\n")},
        {QStringLiteral("--berichttest"), 0, QStringLiteral("\n\nberichttest: kein Projekt zu „“\n")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schalter.toStdString());
        // The empty string is passed as an argument of its own, which differs from leaving it out:
        // --gatetest without an argument prints no line about a missing project.
        const auto result = run({f.schalter, QString()});
        EXPECT_EQ(result.exitCode, f.exitCode);
        EXPECT_TRUE(result.out.contains(f.zeile)) << result.out.toStdString();
        // One word for each stored project, with ALPHA for "Projekt ALPHA 2". A project added in
        // SetUp needs its name here, or a wrong match with it would go unseen.
        for (const char* name : {"Bau Nord", "Bau Süd", "Ruhig", "ALPHA", "Ohne Regeln"})
            EXPECT_FALSE(result.out.contains(QString::fromUtf8(name))) << name;
    }
}

} // namespace
} // namespace kx
