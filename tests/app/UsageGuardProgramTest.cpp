/*
 * Runs the built program as a separate process and checks how it ends when a command line switch
 * cannot be carried out. Each run must finish by itself with exit code 2, put its exact message on
 * standard output and leave standard error empty. Afterwards the isolated folder tree is searched,
 * since such a run may not leave a single file behind.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// Follows directly after the switch as it was typed, which the test puts in front. The comparison
// is exact, so a switch added to the program's usage text has to be added here as well.
const char* const usageAfterSwitch =
    ": Argument fehlt oder Name unbekannt — die App wäre sonst grafisch gestartet und hätte nichts ausgegeben.\n"
    "\n"
    "Diagnosen MIT Projektnamen: --budgettest --bewertungtest --pooltest --flowtest --consolidatetest --racitest --dublettentest\n"
    "Weitere mit eigenem Argument: --deadlinetest/--namefixtest <sessionId>, --timelinetest/--visuelltest <pfad>\n"
    "Ohne Argument: --notiztest --namenstest --vertragstest --methodetest --zeittest --stummtest --stammdatentest "
    "--anbietertest --dokumenttest --updatetest --auslastungtest --ressourcentest --i18ntest --kitest --rechtetest "
    "--berichttest --gatetest --protokolltest --rechenprobe\n";

QStringList filesBelow(const QString& root)
{
    QStringList files;
    // Hidden and System bring in dot files and special files, which the iterator would otherwise
    // pass over. Folders are not listed, so an empty one does not count as a trace.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

// The real program: a mistyped or not yet available switch prints the usage
// text in one piece and ends with 2, before anything touches the user's folders.
class UsageGuardProgram : public kx::test::IsolatedTest {};

TEST_F(UsageGuardProgram, UnknownOrUnavailableSwitchPrintsUsageAndCreatesNoFile)
{
    QProcessEnvironment environment = processEnvironment();
    // Should the guard fail, the window opens offscreen and the run times out.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (const QString& argument : {QStringLiteral("--unbekannttest"), QStringLiteral("--unbekanntprobe")}) {
        SCOPED_TRACE(argument.toStdString());
        const auto result = kx::test::runProgram({argument}, environment, 15000);
        // Stops here after a timeout, because exit code and output mean nothing for a run that did
        // not end.
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out.toStdString(), argument.toStdString() + usageAfterSwitch);
        EXPECT_EQ(result.err, QString());
    }
    // Checked once after both runs; a file left by either of them shows up by its path.
    EXPECT_EQ(filesBelow(env().root()), QStringList());
}

TEST_F(UsageGuardProgram, SourceScanOverAFolderWithoutSourcesEndsWithTwo)
{
    QProcessEnvironment environment = processEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The folder exists but is empty, so the scan fails for lack of sources and not for a wrong
    // path. Creating it does not disturb the last check, which looks at files only.
    const QString leer = env().root() + QStringLiteral("/leer");
    ASSERT_TRUE(QDir().mkpath(leer));
    const auto result = kx::test::runProgram({QStringLiteral("--kitest"), leer}, environment, 15000);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 2);
    // The exit code is the same as for an unknown switch, so only this text shows that the scan
    // itself was reached.
    EXPECT_EQ(result.out, QStringLiteral("kitest: keine .cpp/.h-Dateien unter ") + leer + u'\n');
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(filesBelow(env().root()), QStringList()) << "the scan writes nothing";
}
