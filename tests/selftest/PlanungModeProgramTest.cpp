/*
 * Starts the real program for the pool and utilisation modes and compares what it prints. The
 * run() helper fixes platform and locale and checks that the program finished with an empty error
 * output, so the tests look at exit code and text. The child uses the real date, so expected text
 * is either computed from today or compared just up to the part that changes.
 */
#include "PlanungsDaten.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

// The sample report as printed on the given day.
QString sampleBericht(const QDate& heute)
{
    // Buffers can stay fixed while the dates move: any 14 days hold 10 weekdays and any 42 hold
    // 30. With a capacity of 1.0 per day the ratios are 10 / 5.0 and 30 / 15.0, both 2.00.
    return QStringLiteral(
               "pooltest: Sample — planungAktiv: true, 4 Aufgaben, 2 Gates, Kapazität/AT: 1.0\n"
               "\n"
               "== Gates (Phase implizit) ==\n"
               "  [gruen] G1 Konzept · Ziel %1 · Puffer 10 AT · Rest 5.0 PT (2/2 gepflegt) · ratio 2.00 · Phase frei\n"
               "  [gruen] G2 Umsetzung · Ziel %2 · Puffer 30 AT · Rest 15.0 PT (3/3 gepflegt) · ratio 2.00 · Phase gesperrt\n"
               "\n"
               "== Engpässe ==\n"
               "  Aufgaben mit Skills: 1 von 4 offenen\n"
               "  DMS-Konfiguration: Bedarf 4.0 PT · Kapazität 10.0 PT · 1 Träger · Faktor 0.40\n"
               "\n"
               "== Arbeitspool ==\n"
               "   65.0  D: ohne Gate, überfällig  (geplant)  [Termin überschritten]\n"
               "   50.0  A: Konzept schreiben  (geplant)  [10 Arbeitstage bis Gate]\n")
        .arg(heute.addDays(14).toString(Qt::ISODate), heute.addDays(42).toString(Qt::ISODate));
}

class PlanungModeProgram : public test::IsolatedTest {
protected:
    test::ProgramResult run(const QStringList& arguments, const QString& locale = QStringLiteral("de_DE.UTF-8"))
    {
        QProcessEnvironment environment = processEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        // The checks below use EXPECT because ASSERT needs a function returning void, and this one
        // returns the result.
        auto result = test::runProgram(arguments, environment, 60000);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }
};

TEST_F(PlanungModeProgram, PoolTestSampleReadsTheSameUnderGermanAndPlainLocales)
{
    // Numbers must keep the decimal point, as in 5.0, under the German locale too.
    for (const QString& locale : {QStringLiteral("de_DE.UTF-8"), QStringLiteral("C.UTF-8")}) {
        const QDate vorher = QDate::currentDate();
        const auto result = run({QStringLiteral("--pooltest"), QStringLiteral("sample")}, locale);
        EXPECT_EQ(result.exitCode, 0) << locale.toStdString();
        // Midnight may pass during the run. If the report does not fit the day noted before the
        // start, it is compared with the day it is now.
        const QString erwartet = result.out == sampleBericht(vorher) ? sampleBericht(vorher) : sampleBericht(QDate::currentDate());
        EXPECT_EQ(result.out, erwartet) << locale.toStdString();
    }
}

TEST_F(PlanungModeProgram, PoolTestOfAMissingProjectEndsWithOne)
{
    const auto result = run({QStringLiteral("--pooltest"), QStringLiteral("Nope")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, QStringLiteral("pooltest: Projekt Nope nicht gefunden\n"));
}

TEST_F(PlanungModeProgram, UtilisationPrintoutOnAFixtureDataFolder)
{
    legePlanungsFixture(dataDir());
    const auto result = run({QStringLiteral("--auslastungtest")}, QStringLiteral("C.UTF-8"));
    EXPECT_EQ(result.exitCode, 0);
    const QStringList zeilen = result.out.split(u'\n');
    // Splitting 13 lines that each end in a newline gives 14 parts, the last one empty. The
    // assertion also protects the index accesses below.
    ASSERT_EQ(zeilen.size(), 14);
    EXPECT_EQ(zeilen[0], QStringLiteral("auslastungtest: 1 Projekt(e) mit Planung, 4 Pool-Person(en), 1 Team(s), Region BY"));
    // The omitted tasks add up by reason: 2 + 1 + 1 = 4.
    EXPECT_EQ(zeilen[1], QStringLiteral("Aufgaben in der Matrix: 2 · ausgelassen 4 (ohne Pool-Link 2, ohne Zustaendigen 1, "
                                        "mehrdeutig 1) · ohne aktive Planung 0"));
    EXPECT_EQ(zeilen[3], QStringLiteral("== Matrix (geplante PT je Woche) =="));
    // Compared by prefix since the week numbers that follow depend on the day of the run, as does
    // the number of days after still seit further down.
    EXPECT_TRUE(zeilen[4].startsWith(QStringLiteral("Person                  KW")));
    // The fixture's due dates lie in the past: the whole effort sits in this week.
    EXPECT_TRUE(zeilen[5].startsWith(QStringLiteral("Anna Berger             5.5!   0.0    ")));
    EXPECT_TRUE(zeilen[8].startsWith(QStringLiteral("[KI] Bot                2.0    0.0    ")));
    EXPECT_EQ(zeilen[10], QStringLiteral("== Externe =="));
    EXPECT_TRUE(zeilen[11].startsWith(QStringLiteral("  Firma Zwei [Umbau]: 1 Aufgabe(n), 0 überfällig, still seit ")));
    EXPECT_EQ(zeilen[12], QStringLiteral("  Büro Nord [Umbau]: 1 Aufgabe(n), 1 überfällig, nie Rückmeldung"));
    EXPECT_EQ(zeilen[13], QString());
}

} // namespace
} // namespace kx
