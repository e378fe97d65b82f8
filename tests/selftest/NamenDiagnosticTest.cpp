/*
 * Starts the real program with --namenstest and compares its whole report with a fixed text, so a
 * changed, missing or reordered line fails the test. The name and title checks themselves run
 * inside the program; this side looks at the text, the exit code, the error output and the data
 * folder.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The dash after a colon means that no person was found, which is the wanted result in several
// lines. Lines without the middle dot, such as the one starting with gefunden, are information and
// not checks.
const char* const erwarteteNamen =
    "Auflösung eines Namensfeldes:\n"
    "   · genau ein Name: Jonas Schmidt\n"
    "   · Umlaut gefaltet: Anna Müller\n"
    "   · Umschrift NICHT gefaltet: —\n"
    "   · Groß/Klein egal: Jonas Schmidt\n"
    "   · doppelte Leerzeichen: Jonas Schmidt\n"
    "\n"
    "Mehrfachnennung „Jonas Schmidt / Anna Weber\":\n"
    "   gefunden: Anna Weber, Jonas Schmidt\n"
    "   · beide erkannt\n"
    "   · keine geratene Zuweisung: —\n"
    "   · auch mit „und\"\n"
    "\n"
    "Keine Teiltreffer:\n"
    "   · „Anna\" allein trifft niemanden: —\n"
    "   · „Anna\" liefert auch keine Liste\n"
    "   · „A. Weber\" trifft nicht: —\n"
    "   · voller Name trifft sehr wohl: Anna Weber\n"
    "\n"
    "Leere Werte:\n"
    "   · leerer Text: —\n"
    "   · TextMatch.gleich(\"\", \"\")\n"
    "   · TextMatch.gleich(\"  \", \"\")\n"
    "\n"
    "Abgrenzung gleich / nennt:\n"
    "   · gleich: Mehrfachfeld ≠ Einzelname\n"
    "   · nennt: Mehrfachfeld nennt den Einzelnamen\n"
    "\n"
    "Gleiche Auslegung bei Aufgaben:\n"
    "   · zustaendige findet beide\n"
    "   · und dieselben wie beteiligte(genanntIn:)\n"
    "\n"
    "Titel-Dubletten (andere Regel als bei Namen):\n"
    "   · wortgleich erkannt\n"
    "   · Groß/Klein und Leerraum egal\n"
    "   · umformuliert/verlängert erkannt\n"
    "   · anderer Titel bleibt neu\n"
    "   · kurzer Teiltitel ist NICHT dieselbe Aufgabe\n"
    "   · leerer Titel gilt als bekannt\n"
    "   · offener Vorschlag blockiert Dublette\n"
    "   · abgelehnter Vorschlag blockiert nicht\n"
    "\n"
    "✓ Namens- und Titelauflösung: je eine Auslegung, beide Richtungen.\n";

class NamenDiagnosticProgram : public kx::test::IsolatedTest {};

} // namespace

// The 27 adds up over the sections as 5 + 3 + 4 + 3 + 2 + 2 + 8. A new check needs both its line
// in the text and a higher count.
TEST_F(NamenDiagnosticProgram, AllTwentySevenChecksHold)
{
    const auto result = kx::test::runProgram({QStringLiteral("--namenstest")}, processEnvironment());
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.out.toStdString(), erwarteteNamen);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.count(QStringLiteral("   · ")), 27);
    EXPECT_EQ(result.err, QString());
    EXPECT_FALSE(QDir(dataDir()).exists()); // reads and writes no stored data
}
