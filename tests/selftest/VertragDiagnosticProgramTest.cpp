/*
 * Runs the program with --vertragstest in different working folders and compares the report and
 * exit code. The first part of the report is the same in every case and is held in one constant.
 * What follows depends on the app.js that a test writes with skript, or leaves out, before it
 * calls lauf. The three cases cover a complete script, one that lacks a spread, and no script at
 * all.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

// Ends right after the last heading, because the lines below it differ from test to test. When
// both sides are too old, the server is named: server 1 against client 2 gives serverZuAlt.
const char* const abgleich =
    "Abgleich Client/Server:\n"
    "   · gleiche Fassung: passt\n"
    "   · Server neuer als App: passt\n"
    "   · Server älter als App: serverZuAlt(server: 2, client: 3)\n"
    "   · App zu alt: clientZuAlt(minClient: 3, client: 1)\n"
    "   · beides unpassend -> Server gewinnt: serverZuAlt(server: 1, client: 2)\n"
    "\n"
    "Antwort von /health:\n"
    "   · alter Server (keine Felder): passt\n"
    "   · alter Server, neuer Client: serverZuAlt(server: 1, client: 2)\n"
    "   · Felder werden gelesen: clientZuAlt(minClient: 7, client: 3)\n"
    "\n"
    "Dieser Client spricht Protokoll 1.\n"
    "\n"
    "Drittes Clientverhalten (Ror-Ivezedo):\n";

// The mode run by the real program in a working folder below the test's root.
class VertragDiagnosticProgram : public IsolatedTest {
protected:
    // Creates the folder and returns its cleaned path, which can then be compared with a path the
    // program prints. Calling it again for an existing folder does no harm.
    QString ordner(const QString& relativ)
    {
        const QString pfad = env().root() + u'/' + relativ;
        QDir().mkpath(pfad);
        return QDir::cleanPath(pfad);
    }
    // The file closes when f goes out of scope, so the content is on disk before the program
    // starts.
    void skript(const QString& ordner, const QByteArray& inhalt)
    {
        QDir().mkpath(ordner + QStringLiteral("/server/webapp"));
        QFile f(ordner + QStringLiteral("/server/webapp/app.js"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    ProgramResult lauf(const QString& arbeitsordner)
    {
        return runProgram({QStringLiteral("--vertragstest")}, processEnvironment(), 30000, arbeitsordner);
    }
};

TEST_F(VertragDiagnosticProgram, IntactWebClientBesideTheParentFolder)
{
    // The working folder is repo/app but the script lies in repo/server/webapp, so it is found
    // only by way of the parent folder.
    const QString arbeit = ordner(QStringLiteral("repo/app"));
    // Holds both spreads the report speaks of: "...p" for the project and
    // "...(state.personenDoc||{})" for the staff.
    skript(ordner(QStringLiteral("repo")), "save(p){const clean={...p};} pool(){const clean={...(state.personenDoc||{}),x}}");
    const auto ergebnis = lauf(arbeit);
    ASSERT_TRUE(ergebnis.finished);
    EXPECT_EQ(ergebnis.out.toStdString(), std::string(abgleich)
                                              + "   · Projekt-Speicherung reicht durch\n"
                                                "   · Mitarbeiter-Speicherung reicht durch\n"
                                                "\n"
                                                "✓ Protokoll-Abgleich in Ordnung.\n");
    EXPECT_EQ(ergebnis.exitCode, 0);
}

TEST_F(VertragDiagnosticProgram, ScriptThatSpreadsOnlyTheProject)
{
    // Here the script lies below the working folder itself, which the program finds too.
    const QString arbeit = ordner(QStringLiteral("repo"));
    skript(arbeit, "const clean={...p}");
    const auto ergebnis = lauf(arbeit);
    EXPECT_EQ(ergebnis.out.toStdString(),
              std::string(abgleich)
                  + "   · Projekt-Speicherung reicht durch\n"
                    "   ✗ Mitarbeiter-Speicherung reicht durch\n"
                    "\n"
                    "✗ Protokoll:\n"
                    "   Mitarbeiter-Speicherung im Cockpit spreizt das Dokument nicht mehr — unbekannte Felder gehen still "
                    "verloren (Fallstrick 2)\n");
    EXPECT_EQ(ergebnis.exitCode, 1);
}

TEST_F(VertragDiagnosticProgram, MissingScriptNamesThePathBelowTheParent)
{
    const QString arbeit = ordner(QStringLiteral("leer/app"));
    const auto ergebnis = lauf(arbeit);
    // The path shown is the one below the parent "leer", not below "leer/app". An unchecked script
    // counts as a failure, so the code is 1.
    EXPECT_EQ(ergebnis.out.toStdString(),
              std::string(abgleich) + "   ! app.js nicht gefunden (" + ordner(QStringLiteral("leer")).toStdString()
                  + "/server/webapp/app.js) — ungeprüft\n"
                    "\n"
                    "✗ Protokoll:\n"
                    "   Ror-Ivezedo nicht auffindbar, Durchreiche-Prüfung entfiel\n");
    EXPECT_EQ(ergebnis.exitCode, 1);
}

} // namespace
} // namespace kx::test
