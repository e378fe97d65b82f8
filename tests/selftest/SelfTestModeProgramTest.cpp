/*
 * Starts the real program with one self-test switch at a time and compares its output, exit code
 * and error output. The fixture class gives each run an isolated environment without a visible
 * window. The file plan and document modes must leave no file below the test's root, and the
 * duplicate mode must leave projects.json byte for byte as it was. Tests that need stored projects
 * call storeProjects before run.
 */
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty string, so the comparison with a printed report
// fails instead of passing unnoticed.
QString fixture(const QString& name)
{
    QFile file(QStringLiteral(KX_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    // Hidden and system files count too, so a dot file left behind is found. Folders are not
    // listed.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// The real program in an isolated environment: exact report, exit code.
class SelfTestModeProgram : public kx::test::IsolatedTest {
protected:
    // Uses EXPECT, since ASSERT cannot be used in a function that returns a value; the caller
    // still gets the result after a failure.
    kx::test::ProgramResult run(const QStringList& arguments)
    {
        QProcessEnvironment environment = processEnvironment();
        // Should a mode not be wired, the window opens offscreen and the run times out.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto result = kx::test::runProgram(arguments, environment, 60000);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }

    // Call it once per test: QFile::copy does not overwrite an existing file and would report
    // failure.
    void storeProjects()
    {
        ASSERT_TRUE(QDir().mkpath(dataDir()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KX_TEST_DATA_DIR "/projects.json"), dataDir() + QStringLiteral("/projects.json")));
    }
};

TEST_F(SelfTestModeProgram, FilePlanSelfTestPassesAndTouchesNoFile)
{
    const auto result = run({QStringLiteral("--aktenplantest")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, fixture(QStringLiteral("aktenplantest.txt")));
    EXPECT_EQ(filesBelow(env().root()), QStringList());
}

TEST_F(SelfTestModeProgram, DocumentSelfTestPassesAndLeavesTheDataFolderAlone)
{
    // The user's check-out folder receives nothing.
    ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("/auscheck")));
    const auto result = run({QStringLiteral("--dokumenttest")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, fixture(QStringLiteral("dokumenttest.txt")));
    EXPECT_EQ(QDir(dataDir() + QStringLiteral("/auscheck")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The auscheck folder made above does not disturb this, because only files are collected.
    EXPECT_EQ(filesBelow(env().root()), QStringList());
}

TEST_F(SelfTestModeProgram, DuplicateSelfTestPrintsThePairsOfTheFirstMatchingProject)
{
    storeProjects();
    const QByteArray before = [&] {
        QFile f(dataDir() + QStringLiteral("/projects.json"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The lower-case part "nordwerk" is enough to find "Neubau Nordwerk".
    const auto result = run({QStringLiteral("--dublettentest"), QStringLiteral("nordwerk")});
    EXPECT_EQ(result.exitCode, 0);
    // The pairs come in falling order of their score: 95, 85, 75.
    EXPECT_EQ(result.out, QStringLiteral("dublettentest: Neubau Nordwerk — 8 Beteiligte, 3 Dubletten-Paar(e)\n"
                                         "  [95%] NBN-P6 „eva roth“ -> NBN-P5 „Eva Roth“  (identischer Name)\n"
                                         "  [85%]  „Oberholzr“ -> NBN-P3 „Oberholzer“  (sehr ähnliche Schreibweise)\n"
                                         "  [75%] NBN-P2 „Jana“ -> NBN-P1 „Jana Oberholz“  (Vorname passt zum vollen Namen)\n"));

    // Finding no pair is a success as well, with exit code 0.
    const auto sauber = run({QStringLiteral("--dublettentest"), QStringLiteral("Sauberes Team")});
    EXPECT_EQ(sauber.exitCode, 0);
    EXPECT_EQ(sauber.out, QStringLiteral("dublettentest: Sauberes Team — 2 Beteiligte, 0 Dubletten-Paar(e)\n"));

    QFile f(dataDir() + QStringLiteral("/projects.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(SelfTestModeProgram, DuplicateSelfTestEndsWithOneForAMissingProjectOrFile)
{
    // Must run before storeProjects: no projects file exists yet, and with the stored one "Neubau"
    // could match "Neubau Nordwerk". A missing file gives the same message as a missing project.
    const auto ohneDatei = run({QStringLiteral("--dublettentest"), QStringLiteral("Neubau")});
    EXPECT_EQ(ohneDatei.exitCode, 1);
    EXPECT_EQ(ohneDatei.out, QStringLiteral("dublettentest: Projekt Neubau nicht gefunden\n"));

    storeProjects();
    const auto fehlt = run({QStringLiteral("--dublettentest"), QStringLiteral("Altbau")});
    EXPECT_EQ(fehlt.exitCode, 1);
    EXPECT_EQ(fehlt.out, QStringLiteral("dublettentest: Projekt Altbau nicht gefunden\n"));
}

} // namespace
