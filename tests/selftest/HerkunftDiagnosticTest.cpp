/*
 * Runs the program with --herkunfttest in an isolated environment and compares its complete report
 * with the text kept here. The report has no variable parts, so a step that is missing, renamed or
 * moved shows up as a difference. The run must also end with code 0, print nothing to the error
 * stream and leave the data folder uncreated.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Any change to the wording in the program has to be repeated here. toStdString() gives UTF-8, so
// the umlauts and quotation marks match only while this source is stored as UTF-8 too.
const char* const erwarteteHerkunft =
    "Herkunft beim Übernehmen:\n"
    "   · Aufgabe entsteht\n"
    "   · und behält die Herkunfts-Sitzung\n"
    "   · ohne Beleg bleibt die Herkunft leer\n"
    "\n"
    "Beleg oder Herleitung:\n"
    "   · Projektauswertung nennt sich „ohne Zitat“\n"
    "   · und behauptet keine einzelne Aussage\n"
    "\n"
    "Über den Speicherweg:\n"
    "   · Projekt lädt wieder\n"
    "   · Herkunft ist noch da\n"
    "\n"
    "Schema der Auswertung:\n"
    "   · alte Form (Zeichenketten) lädt\n"
    "   · Titel kommt an\n"
    "   · und trägt kein erfundenes Zitat\n"
    "   · neue Form (Objekte) lädt\n"
    "   · mit Zitat\n"
    "   · und mit Meeting-Nummer\n"
    "\n"
    "Nummer wird zur Kennung:\n"
    "   · Vorschlag entsteht\n"
    "   · mit dem Zitat als Beleg\n"
    "   · und aufgelöster Sitzung\n"
    "   · unbekannte Nummer ergibt keine Kennung\n"
    "   · ohne Zitat kein Sitzungs-Zeiger\n"
    "   · und der Beleg-Text sagt es\n"
    "\n"
    "Titel und Einzelheiten:\n"
    "   · Beschreibung wird gelesen\n"
    "   · Kurztitel bleibt kurz\n"
    "   · Einzelheiten stehen im Vorschlagstext\n"
    "   · Aufgabe trägt den kurzen Titel\n"
    "   · und die Einzelheiten in den Notizen\n"
    "   · ohne Einzelheiten bleibt die Notiz leer\n"
    "\n"
    "✓ Herkunft: Beleg überlebt Übernahme und Speicherweg.\n";

class HerkunftDiagnosticProgram : public kx::test::IsolatedTest {};

} // namespace

TEST_F(HerkunftDiagnosticProgram, EvidenceSurvivesEveryStep)
{
    const auto result = kx::test::runProgram({QStringLiteral("--herkunfttest")}, processEnvironment());
    // Stops here on a run that did not finish, because comparing its partial output would say
    // little.
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.out.toStdString(), erwarteteHerkunft);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    EXPECT_FALSE(QDir(dataDir()).exists()); // reads and writes no stored data
}
