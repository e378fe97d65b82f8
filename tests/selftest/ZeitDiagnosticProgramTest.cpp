/*
 * Runs the program with --zeittest in three time zones and compares the full report each time.
 * Only two day lines depend on the zone, so erwartet builds the text around those two values. The
 * loop sets TZ for the child process alone and leaves the zone of the test process untouched.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

// Everything but the two day lines, which name local midnights in UTC.
std::string erwartet(const char* ersterTag, const char* zweiterTag)
{
    // The run from 22:00 to 01:30 is split at midnight: 2.00 h fall on the first day and 1.50 h on
    // the second, 3.5 h in all.
    return std::string("Lauf 22:00 -> 01:30 ergibt 2 Abschnitt(e):\n"
                       "   ")
        + ersterTag + "  2.00 h\n   " + zweiterTag
        + "  1.50 h\n"
          "\n"
          "40-Stunden-Lauf wird gekappt auf 10.0 h\n"
          "\n"
          "1 h arbeiten, 2 h Pause, 1 h arbeiten -> 2.0 h gearbeitet\n"
          "mit Pause ueber Mitternacht -> 2 Tag(e): 1.50 h + 1.50 h\n"
          "2 h Arbeit ueber 31 h Wanduhr -> 2.0 h nach Deckel\n"
          "\n"
          "Eingang: 4.0 h | Rest der Aufgabe: —\n"
          "nach Zuordnung: Eingang 0.0 h | Rest 1.50 PT\n"
          "\n"
          "Art gesetzt: Art da · fakturierbar false\n"
          "nach Umschalten: Art geloescht · fakturierbar true\n"
          "\n"
          "Fakturierbar 4.0 h · nicht fakturierbar 1.5 h\n"
          "\n"
          "Start 1 h vorgezogen -> 2.0 h statt 1.0 h\n"
          "Pause verkuerzt -> 1.5 h statt 1.0 h\n"
          "\n"
          "Personen-Zuordnung: exakter Name ja, abweichender Name nein\n"
          "\n"
          "✓ Zeiterfassung: Teilung, Pause, Deckel, Eingang, Verschieben, Fakturierbarkeit.\n";
}

class ZeitDiagnosticProgram : public IsolatedTest {};

// The real program in three zones; only the printed days move with the zone.
TEST_F(ZeitDiagnosticProgram, PrintsTheCasesAndPassesInEveryZone)
{
    struct Fall {
        const char* zone;
        const char* ersterTag;
        const char* zweiterTag;
    };
    // Each pair is the local midnight of 29 and 30 July written in UTC. Berlin is two hours ahead
    // in summer, giving 22:00 on the day before; Kolkata is five and a half hours ahead, giving
    // 18:30.
    const std::vector<Fall> faelle{
        {"Europe/Berlin", "2026-07-28T22:00:00Z", "2026-07-29T22:00:00Z"},
        {"UTC", "2026-07-29T00:00:00Z", "2026-07-30T00:00:00Z"},
        {"Asia/Kolkata", "2026-07-28T18:30:00Z", "2026-07-29T18:30:00Z"},
    };
    for (const auto& f : faelle) {
        // Names the zone in a failure message, as the checks are the same in every pass.
        SCOPED_TRACE(f.zone);
        QProcessEnvironment umgebung = processEnvironment();
        umgebung.insert(QStringLiteral("TZ"), QString::fromLatin1(f.zone));
        const auto ergebnis = runProgram({QStringLiteral("--zeittest")}, umgebung);
        // Leaves the whole test, so the remaining zones are not run after a hang.
        ASSERT_TRUE(ergebnis.finished);
        EXPECT_EQ(ergebnis.exitCode, 0);
        EXPECT_EQ(ergebnis.out.toStdString(), erwartet(f.ersterTag, f.zweiterTag));
        EXPECT_EQ(ergebnis.err, QString());
    }
    // Also holds when the folder was never created.
    EXPECT_TRUE(QDir(dataDir()).isEmpty()) << "the mode writes no file";
}

} // namespace
} // namespace kx::test
