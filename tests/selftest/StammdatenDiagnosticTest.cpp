/*
 * Runs the program with --stammdatentest and compares its whole report with one fixed text. The
 * run must also end with code 0, print nothing to the error output and create no data folder. Any
 * change to the wording, order or number of checks in that mode therefore needs the same change in
 * the expected text.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The report quotes a prompt block as well as check results, so names, indentation and blank lines
// are all compared. The cap appears with its numbers: 60 lines out of 200.
const char* const erwarteteStammdaten =
    "Der reale Fall:\n"
    "     BEKANNTE PERSONEN (gepflegte Stammdaten — verbindlich):\n"
    "     - Markus Feldmann — Torbel, DMS-Experte, temporäre Projektkoordination\n"
    "     - Sabine Kessler — Kessler Bau GmbH, Projektleiter\n"
    "   · Markus steht drin\n"
    "   · mit seiner ECHTEN Organisation\n"
    "   · und seiner Funktion\n"
    "   · als verbindlich gekennzeichnet\n"
    "   · KEINE Mailadresse im Prompt\n"
    "\n"
    "Ohne Stammdaten:\n"
    "   · leerer Block bei leerem Bestand\n"
    "   · Namenlose zählen nicht\n"
    "\n"
    "Mitarbeiter-Pool:\n"
    "   · Name aus dem Pool ist dabei\n"
    "   · ohne erfundenen Zusatz\n"
    "\n"
    "Doppelte:\n"
    "   · nur EIN Eintrag\n"
    "   · und es ist der mit Organisation\n"
    "\n"
    "Deckel:\n"
    "   Zeilen im Block: 60 von 200\n"
    "   · gedeckelt\n"
    "   · Weglassen wird benannt\n"
    "\n"
    "Verlauf überlebt einen Speicher-Lade-Zyklus:\n"
    "   · beide Themen wieder da\n"
    "   · Titel erhalten\n"
    "   · Punkte vollständig\n"
    "   · Ergebnis erhalten\n"
    "   · Zeitmarke erhalten\n"
    "   · offenes Thema bleibt offen\n"
    "   · alte Auswertung lädt weiter\n"
    "   · und hat einfach keine Themen\n"
    "\n"
    "Verlauf im Markdown:\n"
    "   · Abschnitt Verlauf vorhanden\n"
    "   · Thementitel steht drin\n"
    "   · Zeitmarke steht drin\n"
    "   · Einzelpunkte stehen drin\n"
    "   · Ergebnis steht drin\n"
    "   · offenes Thema erfindet kein Ergebnis\n"
    "   · und bekommt keine Ergebniszeile\n"
    "   · ohne Themen keine leere Überschrift\n"
    "\n"
    "✓ Stammdaten: reale Angaben im Prompt, nichts Erfundenes, gedeckelt.\n";

class StammdatenDiagnosticProgram : public kx::test::IsolatedTest {};

} // namespace

TEST_F(StammdatenDiagnosticProgram, EveryCheckHoldsAndNoStoredDataIsTouched)
{
    const auto result = kx::test::runProgram({QStringLiteral("--stammdatentest")}, processEnvironment());
    // Stops here if the program did not finish, since output and exit code would then say little.
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.out.toStdString(), erwarteteStammdaten);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    // Stricter than an empty folder: the test never creates the data folder, so its mere existence
    // would show that the mode did.
    EXPECT_FALSE(QDir(dataDir()).exists());
}
