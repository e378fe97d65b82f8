/*
 * Runs the program's --notiztest mode and compares its full report, then makes sure the user's own
 * drafts file is left as it was. One test puts a benutzer.json in the data folder beforehand and
 * compares its kennung before and after; the other starts without the file and expects none
 * afterwards.
 */
#include "selftest/NotizDiagnostic.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

// Being a raw string, every blank and line break counts. The text begins right after the opening
// bracket, and the break before the closing one is the report's final newline. Indenting this
// block to match the code would break the comparison.
const char* const notizBericht = R"(Entwurf:
   · startet als Entwurf
   · nicht auswertbar
   · Text überschreibbar
   · und immer noch EINE Fassung

Freigeben:
   · Freigabe gelingt
   · jetzt offen
   · jetzt auswertbar
   · leere Notiz bleibt Entwurf
   · und ist noch Entwurf

Korrektur nach der Freigabe:
   · Entwurfstext greift nicht mehr
   · neue Fassung ist Nummer 2
   · zwei Fassungen vorhanden
   · alter Wortlaut erhalten
   · aktueller Text ist der neue
   · unverändert erzeugt keine Fassung
   · leerer Text erzeugt keine Fassung

Vorschlag aus der Notiz:
   · Vorschlag entsteht
   · Beleg zeigt auf die Notiz
   · Beleg nennt die Fassung
   · Beleg trägt sein Zitat
   · zweiter Lauf legt nichts nach

Übernahme:
   · Aufgabe entstanden
   · Owner als Beteiligter aufgelöst

Zurückziehen:
   · zwei Vorschläge offen
   Wirkung vor dem Zurückziehen: 1 offen, 1 übernommen
   · Wirkung korrekt gezählt
   · ein offener Vorschlag zurückgenommen
   · Notiz wieder Entwurf
   · zurückgenommener trägt eigenen Zustand
   · übernommener Vorschlag unangetastet
   · die daraus entstandene Aufgabe bleibt
   · nichts wurde als abgelehnt markiert

Deckel:
   · Fassungen gedeckelt
   · neueste erhalten

Privater Bereich — Verschieben:
   · Entwurf liegt privat
   · und NICHT im Projekt
   · nach Freigabe im Projekt
   · und NICHT mehr privat
   · Text unterwegs erhalten
   · nach Rückzug wieder privat
   · und NICHT mehr im Projekt
   · wieder im Zustand Entwurf
   · Text immer noch da
   · dieselbe Notiz, nicht eine Kopie
   · Entwürfe gedeckelt
   · echte benutzer.json unangetastet

✓ Notizen: Lebenszyklus, Fassungen, Belege und Verschieben stimmig.
)";

class NotizDiagnosticProgram : public IsolatedTest {};

TEST_F(NotizDiagnosticProgram, PassesAndLeavesTheRealDraftsFileAlone)
{
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    const QString datei = QDir(dataDir()).filePath(QStringLiteral("benutzer.json"));
    {
        // The inner block destroys f at its end, which flushes and closes the file before its
        // kennung is taken.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"entwuerfe":[],"serverVersion":3,"syncDirty":false})");
    }
    const QFileInfo vorher(datei);
    // Stored as a string before the program starts, so it cannot change with the file. The check
    // against fehlt rules out that two missing files are compared and found equal.
    const QString kennungVorher = NotizDiagnostic::kennung(datei);
    EXPECT_NE(kennungVorher, QStringLiteral("fehlt"));

    const auto ergebnis = runProgram({QStringLiteral("--notiztest")}, processEnvironment());
    ASSERT_TRUE(ergebnis.finished);
    EXPECT_EQ(ergebnis.exitCode, 0);
    EXPECT_EQ(ergebnis.out.toStdString(), notizBericht);

    const QFileInfo nachher(datei);
    EXPECT_EQ(nachher.size(), vorher.size());
    EXPECT_EQ(nachher.lastModified(), vorher.lastModified());
    EXPECT_EQ(NotizDiagnostic::kennung(datei), kennungVorher);
}

// The data folder is not prepared here. The report must still contain the line about the untouched
// file, because a file that is absent before and after counts as unchanged.
TEST_F(NotizDiagnosticProgram, WithoutADraftsFileWritesNone)
{
    const QString datei = QDir(dataDir()).filePath(QStringLiteral("benutzer.json"));
    EXPECT_EQ(NotizDiagnostic::kennung(datei), QStringLiteral("fehlt"));
    const auto ergebnis = runProgram({QStringLiteral("--notiztest")}, processEnvironment());
    ASSERT_TRUE(ergebnis.finished);
    EXPECT_EQ(ergebnis.exitCode, 0);
    EXPECT_TRUE(ergebnis.out.contains(QStringLiteral("   · echte benutzer.json unangetastet")));
    EXPECT_FALSE(QFileInfo::exists(datei));
}

} // namespace
} // namespace kx::test
