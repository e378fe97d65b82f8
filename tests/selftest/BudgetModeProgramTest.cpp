/*
 * Starts the real program with its budget, evaluation and method modes and compares the whole
 * standard output with expected reports. The built-in samples need no stored data and run under
 * two locales, since only the euro amounts may differ between them. For the other tests
 * legeBauprojektAn first writes a project and a pool into the isolated data folder, which the
 * started program then reads. Comparison is exact, so trailing blanks, dashes and line ends in the
 * texts below all count.
 */
#include "PlanungsDaten.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include "base/Paths.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

const QString deutsch = QStringLiteral("de_DE.UTF-8");
const QString c = QStringLiteral("C.UTF-8");

// Euro amounts are the one part of the reports that follows the locale.
QString euro(const QString& locale, const char* gruppiert)
{
    QString text = QString::fromUtf8(gruppiert);
    // The amounts are written in German grouping. Under the plain locale only the separator
    // changes, "27.000" becoming "27,000"; the euro sign stays behind the number in both.
    if (locale == c)
        text.replace(u'.', u',');
    return text + QStringLiteral(" €");
}

QString stageGateBericht(const QString& l)
{
    // Usage is plan over budget: 34 / 30 gives 113%, 16 / 20 gives 80%, 18 / 15 gives 120%, and
    // above 100% the row is marked as overdrawn. Gate budgets add up to 35 PT and need not match
    // the project's 30. G1's 16 PT cost 13.400 and not 16 × 900 = 14.400, so not all of its work
    // is priced at the standard rate. %4 is used twice because the whole consumption lies in G1.
    return QStringLiteral(
               "budgettest: Sample — Methode Wasserfall / Stage-Gate · Einheit Personentage · Standardsatz %1/PT\n"
               "\n"
               "== Projekt ==\n"
               "  [überzogen] Projektbudget: Budget 30.0 PT · Plan 34.0 PT · Rest 32.0 PT · Verbraucht 2.0 PT · Ausl. 113% · (3/3 gepflegt)\n"
               "      €: Budget %2 · Plan %3 · Verbraucht %4\n"
               "\n"
               "== Gates ==\n"
               "  [im Rahmen] G1 Konzept: Budget 20.0 PT · Plan 16.0 PT · Rest 14.0 PT · Verbraucht 2.0 PT · Ausl. 80% · (2/2 gepflegt)\n"
               "      €: Budget %5 · Plan %6 · Verbraucht %4\n"
               "  [überzogen] G2 Umsetzung: Budget 15.0 PT · Plan 18.0 PT · Rest 18.0 PT · Verbraucht 0.0 PT · Ausl. 120% · (1/1 gepflegt)\n"
               "      €: Budget %7 · Plan %8 · Verbraucht 0 €\n")
        .arg(euro(l, "900"), euro(l, "27.000"), euro(l, "29.600"), euro(l, "1.600"), euro(l, "18.000"), euro(l, "13.400"),
             euro(l, "13.500"), euro(l, "16.200"));
}

QString agilBericht(const QString& l)
{
    // The sprints and the backlog make up the project plan: 4.0 + 2.5 + 6.5 = 13.0 PT. Velocity is
    // shown in story points, so 4.0 PT at 0.50 PT each become 8.0 SP. The mean takes in finished
    // sprints only; with Sprint 2 at 0.0 it would drop to 4.0.
    return QStringLiteral(
               "budgettest: Sample Agil — Methode Scrum / Agil · Einheit Story Points (1 SP = 0.50 PT) · Standardsatz %1/PT\n"
               "\n"
               "== Projekt ==\n"
               "  [überzogen] Projektbudget: Budget 12.0 PT · Plan 13.0 PT · Rest 9.0 PT · Verbraucht 4.0 PT · Ausl. 108% · (3/3 gepflegt)\n"
               "      €: Budget %2 · Plan %3 · Verbraucht %4\n"
               "\n"
               "== Sprints ==\n"
               "  [kein Budget] Sprint 1 (fertig): Budget — · Plan 4.0 PT · Rest 0.0 PT · Verbraucht 4.0 PT · Ausl. — · (1/1 gepflegt)\n"
               "      €: Budget — · Plan %4 · Verbraucht %4\n"
               "      Velocity: 8.0 SP\n"
               "  [kein Budget] Sprint 2: Budget — · Plan 2.5 PT · Rest 2.5 PT · Verbraucht 0.0 PT · Ausl. — · (1/1 gepflegt)\n"
               "      €: Budget — · Plan %5 · Verbraucht 0 €\n"
               "      Velocity: 0.0 SP\n"
               "  Product-Backlog: 1 Einträge · 6.5 PT\n"
               "  Mittlere Velocity: 8.0 SP\n")
        .arg(euro(l, "1.000"), euro(l, "12.000"), euro(l, "13.000"), euro(l, "4.000"), euro(l, "2.500"));
}

// Deviation is actual against estimate: 4.0 PT for 3.0 PT gives +33 %, 0.5 PT for 1.0 PT gives -50
// %. The project's 4.5 for 4.0 is +12.5 %, printed as +12. With an even number of tasks the median
// is the mean of the middle two: actuals of 1.0 and 3.0 give 2.0 for Migration, and together with
// the 0.5 of Review the project's median is 1.0. No euro amounts occur, so one text serves both
// locales.
const char* const bewertungBericht =
    "== Sample — Projekt-Effektivität ==\n"
    "  [überzogen] Projekt: n=3 · Treffer 67 % · Abw. +12 % · Schätzung 4.0 PT · Ist 4.5 PT · Median-Ist 1.0 PT\n"
    "\n"
    "== Aufgaben-Benchmark (Kategorie × Skill) ==\n"
    "  [überzogen] Migration / Backend: n=2 · Treffer 50 % · Abw. +33 % · Schätzung 3.0 PT · Ist 4.0 PT · Median-Ist 2.0 PT\n"
    "  [im Rahmen] Review / —: n=1 · Treffer 100 % · Abw. -50 % · Schätzung 1.0 PT · Ist 0.5 PT · Median-Ist 0.5 PT\n"
    "\n"
    "== Ressourcen-Effektivität (Person × Kategorie) ==\n";

// Two rules are laid down here. Gates that already exist are shown under every method, so a later
// change of method does not hide them; creating new ones stays limited to wasserfall and hybrid.
// The blanks that pad the last column are part of the expected text.
const char* const methodenBericht =
    "Ohne vorhandene Gates:\n"
    "  Methode      Sprints  Gate neu  Gate zeigen  WIP\n"
    "  wasserfall  —       ja       ja         —   \n"
    "  scrum       ja      —        —          —   \n"
    "  kanban      —       —        —          ja  \n"
    "  hybrid      ja      ja       ja         —   \n"
    "\n"
    "Mit vorhandenen Gates (Methode nachträglich gewechselt):\n"
    "  wasserfall   zeigen ja   neu anlegen ja  \n"
    "  scrum        zeigen ja   neu anlegen —   \n"
    "  kanban       zeigen ja   neu anlegen —   \n"
    "  hybrid       zeigen ja   neu anlegen ja  \n"
    "\n"
    "✓ Methodenmatrix in Ordnung.\n";

class BudgetModeProgram : public test::IsolatedTest {
protected:
    test::ProgramResult run(const QStringList& arguments, const QString& locale = deutsch)
    {
        QProcessEnvironment environment = processEnvironment();
        // The offscreen platform lets the Qt program start without a display. LC_ALL overrides
        // LANG and the single LC_ variables, so a locale inherited from the machine cannot change
        // the euro format.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        auto result = test::runProgram(arguments, environment, 60000);
        // These checks do not stop the test; the result is returned in any case. Output on the
        // error channel fails a test even if the exit code is right.
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }

    // A kanban project whose tasks name participants: Anna's through her
    // pool link at her day rate, the external one's at no rate at all.
    void legeBauprojektAn()
    {
        Person anna;
        anna.id = annaId;
        anna.name = QStringLiteral("Anna");
        anna.tagessatz = 800.0;
        // The link is personId. The two names differ on purpose of the data, "Anna" in the pool
        // and "Anna Berger" in the project, so a match by name would not find her day rate.
        Beteiligter annaImProjekt{.id = QUuid::createUuid(), .name = QStringLiteral("Anna Berger"), .personId = anna.id};
        Beteiligter extern_{.id = QUuid::createUuid(), .name = QStringLiteral("Büro Nord")};
        const Skill statik{QUuid::createUuid(), QStringLiteral("Statik")};

        Project p;
        p.id = QStringLiteral("bau");
        p.name = QStringLiteral("Umbau Nord");
        p.methode = Projektmethode::kanban;
        // A budget of zero counts as no budget, so no usage is printed. With zero hours per day
        // the 16 hours booked below still come out as 2.0 PT, which means 8 hours to the day.
        p.budgetPT = 0.0;
        p.stundenProTag = 0.0;
        p.beteiligte = {annaImProjekt, extern_};
        // This gate has a budget and a task, yet the kanban report expected below has no gate
        // section.
        p.gates = {ProjektGate{.id = QUuid::createUuid(), .name = QStringLiteral("G1"), .budgetPT = 3.0}};

        ProjektAufgabe abnahme{.id = QUuid::createUuid(), .titel = QStringLiteral("Abnahme"), .art = ProjektAufgabe::Art::milestone};
        abnahme.budgetPT = 4.0;
        ProjektAufgabe ohneTitel{.id = QUuid::createUuid(), .art = ProjektAufgabe::Art::milestone};
        ohneTitel.budgetPT = 2.0;
        // Being accepted makes this the one task the evaluation counts, hence n=1 there.
        ProjektAufgabe statikPruefen{.id = QUuid::createUuid(), .titel = QStringLiteral("Statik prüfen"),
                                     .status = ProjektAufgabe::Status::abgenommen, .gateId = p.gates[0].id};
        statikPruefen.aufwandPT = 5.0;
        statikPruefen.zugewiesenId = annaImProjekt.id;
        // Work counts towards a milestone when the task names it as a dependency. Abnahme
        // therefore gets this task's 5.0 PT against its 4.0 PT budget, which is 125%.
        statikPruefen.abhaengigkeiten = {abnahme.id};
        statikPruefen.kategorie = QStringLiteral("Bau");
        statikPruefen.skillIds = {statik.id};
        statikPruefen.taetigkeiten = {Taetigkeit{.id = QUuid::createUuid(), .stunden = 16.0}};
        ProjektAufgabe plaene{.id = QUuid::createUuid(), .titel = QStringLiteral("Pläne")};
        plaene.aufwandPT = 2.0;
        plaene.verantwortlichId = extern_.id;
        ProjektAufgabe termin{.id = QUuid::createUuid(), .titel = QStringLiteral("Begehung"), .art = ProjektAufgabe::Art::termin};
        // The 10.0 PT of an appointment must stay out of the sums: the plan is 5.0 + 2.0 = 7.0 PT,
        // and the appointment is not among the four tasks of "2/4 gepflegt" either.
        termin.aufwandPT = 10.0;
        p.aufgaben = {abnahme, statikPruefen, plaene, ohneTitel, termin};

        speichere(Paths::projectsFile(), std::vector<Project>{p});
        // The task stores only the id of its skill, so the name "Statik" in the evaluation has to
        // come from this pool file.
        speichere(dataDir() + QStringLiteral("/personen.json"), DiagnoseDaten::Pool{{anna}, {statik}, {}, QString()});
    }

    // The id is fixed because the evaluation prints its first eight digits, 5A1B2C3D, as the label
    // of the person's row.
    const QUuid annaId = QUuid::fromString(QStringLiteral("5a1b2c3d-0000-4000-8000-000000000001"));
};

TEST_F(BudgetModeProgram, BudgetSamplesUnderGermanAndPlainLocales)
{
    for (const QString& locale : {deutsch, c}) {
        SCOPED_TRACE(locale.toStdString());
        const auto stageGate = run({QStringLiteral("--budgettest"), QStringLiteral("sample")}, locale);
        EXPECT_EQ(stageGate.exitCode, 0);
        EXPECT_EQ(stageGate.out, stageGateBericht(locale));
        const auto agil = run({QStringLiteral("--budgettest"), QStringLiteral("sample-agil")}, locale);
        EXPECT_EQ(agil.exitCode, 0);
        EXPECT_EQ(agil.out, agilBericht(locale));
    }
}

TEST_F(BudgetModeProgram, EvaluationSampleAndMethodMatrix)
{
    for (const QString& locale : {deutsch, c}) {
        SCOPED_TRACE(locale.toStdString());
        const auto bewertung = run({QStringLiteral("--bewertungtest"), QStringLiteral("sample")}, locale);
        EXPECT_EQ(bewertung.exitCode, 0);
        EXPECT_EQ(bewertung.out, QString::fromUtf8(bewertungBericht));
    }
    const auto methoden = run({QStringLiteral("--methodetest")});
    EXPECT_EQ(methoden.exitCode, 0);
    EXPECT_EQ(methoden.out, QString::fromUtf8(methodenBericht));
}

TEST_F(BudgetModeProgram, StoredProjectByItsWholeNameInAnyCase)
{
    legeBauprojektAn();
    const auto budget = run({QStringLiteral("--budgettest"), QStringLiteral("umbau NORD")});
    EXPECT_EQ(budget.exitCode, 0);
    // Only Anna's work has a price: 5.0 PT × 800 = 4.000 € planned and 2.0 PT × 800 = 1.600 €
    // consumed. The external participant's 2.0 PT raise the plan but not the euros. The milestone
    // without a title gets a placeholder name, and with nothing planned it has no euro line.
    EXPECT_EQ(budget.out,
              QStringLiteral(
                  "budgettest: Umbau Nord — Methode Kanban · Einheit Personentage · Standardsatz —\n"
                  "\n"
                  "== Projekt ==\n"
                  "  [kein Budget] Projektbudget: Budget 0.0 PT · Plan 7.0 PT · Rest 5.0 PT · Verbraucht 2.0 PT · Ausl. — · (2/4 gepflegt)\n"
                  "      €: Budget — · Plan 4.000 € · Verbraucht 1.600 €\n"
                  "\n"
                  "== Meilensteine (mit Budget) ==\n"
                  "  [überzogen] Abnahme: Budget 4.0 PT · Plan 5.0 PT · Rest 3.0 PT · Verbraucht 2.0 PT · Ausl. 125% · (1/1 gepflegt)\n"
                  "      €: Budget — · Plan 4.000 € · Verbraucht 1.600 €\n"
                  "  [im Rahmen] (Meilenstein): Budget 2.0 PT · Plan 0.0 PT · Rest 0.0 PT · Verbraucht 0.0 PT · Ausl. 0% · (0/1 gepflegt)\n"));

    const auto bewertung = run({QStringLiteral("--bewertungtest"), QStringLiteral("Umbau Nord")});
    EXPECT_EQ(bewertung.exitCode, 0);
    EXPECT_EQ(bewertung.out,
              QStringLiteral(
                  "== Umbau Nord — Projekt-Effektivität ==\n"
                  "  [im Rahmen] Projekt: n=1 · Treffer 100 % · Abw. -60 % · Schätzung 5.0 PT · Ist 2.0 PT · Median-Ist 2.0 PT\n"
                  "\n"
                  "== Aufgaben-Benchmark (Kategorie × Skill) ==\n"
                  "  [im Rahmen] Bau / Statik: n=1 · Treffer 100 % · Abw. -60 % · Schätzung 5.0 PT · Ist 2.0 PT · Median-Ist 2.0 PT\n"
                  "\n"
                  "== Ressourcen-Effektivität (Person × Kategorie) ==\n"
                  "  [im Rahmen] 5A1B2C3D / Bau: n=1 · Treffer 100 % · Abw. -60 % · Schätzung 5.0 PT · Ist 2.0 PT · Median-Ist 2.0 PT\n"));
}

TEST_F(BudgetModeProgram, MissingProjectEndsWithOne)
{
    legeBauprojektAn();
    // Each name is a near miss for a project that does exist. "Sample" shows that the built-in
    // sample answers to its lower-case keyword only, the leading blank is neither trimmed nor
    // dropped from the message, and "Umbau" shows that the start of a name is not enough.
    const std::vector<std::pair<QStringList, QString>> faelle{
        {{QStringLiteral("--budgettest"), QStringLiteral("Nope")}, QStringLiteral("budgettest: Projekt Nope nicht gefunden\n")},
        {{QStringLiteral("--budgettest"), QStringLiteral("Sample")}, QStringLiteral("budgettest: Projekt Sample nicht gefunden\n")},
        {{QStringLiteral("--budgettest"), QStringLiteral(" Umbau Nord")},
         QStringLiteral("budgettest: Projekt  Umbau Nord nicht gefunden\n")},
        {{QStringLiteral("--bewertungtest"), QStringLiteral("Umbau")},
         QStringLiteral("bewertungtest: Projekt Umbau nicht gefunden\n")},
    };
    for (const auto& [argumente, ausgabe] : faelle) {
        SCOPED_TRACE(argumente.join(u' ').toStdString());
        const auto result = run(argumente);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, ausgabe);
    }
}

} // namespace
} // namespace kx
