/*
 * Runs the built program as a separate process with its resource and minutes switches, and checks
 * exit code, output and the files left behind. The runs share a helper that also demands an empty
 * error stream. Stored sessions or projects must be on disk before the start, because the child
 * process sees only what has been written. Word files are read back through python-docx, so their
 * text is judged by a reader independent of the program.
 */
#include "PlanungsDaten.h"
#include "base/Paths.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A fixture that cannot be opened gives an empty string, so it appears as a mismatch in the
// caller's comparison and not as an error of its own.
QString fixture(const QString& name)
{
    QFile file(QStringLiteral(KX_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The paragraphs python-docx reads from a Word file, one per line.
QString absaetze(const QString& pfad)
{
    // python-docx lists only the paragraphs of the document body here, not those inside table
    // cells. If the file cannot be opened, nothing is printed and the caller's text checks fail.
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, u"import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)"_s, pfad});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The minutes and resource modes of the real program in an isolated environment.
class DokumentModusProgram : public kx::test::IsolatedTest {
protected:
    kx::test::ProgramResult run(const QStringList& arguments, const QString& workingDir = QString())
    {
        QProcessEnvironment environment = processEnvironment();
        // The offscreen platform lets Qt start without a display.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        auto result = kx::test::runProgram(arguments, environment, 60000, workingDir);
        // EXPECT is used because a function that returns a value cannot contain ASSERT, so the
        // result is returned even after a failure.
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }
};

TEST_F(DokumentModusProgram, ResourceSelfTestPassesAndWritesNothing)
{
    const auto result = run({u"--ressourcentest"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, fixture(u"ressourcentest.txt"_s));
    // Hidden files and all subfolders of the root count, but empty folders do not.
    QDirIterator it(env().root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The streamed message is evaluated only on failure, so next() is not called when there is no
    // file.
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
}

TEST_F(DokumentModusProgram, SampleMinutesGoToARelativePathAndOpenInAWordReader)
{
    const QString arbeit = QDir(env().root()).filePath(u"arbeit"_s);
    ASSERT_TRUE(QDir().mkpath(arbeit));
    // The folder "unter" does not exist yet, so the run has to create it. The path is relative to
    // the working directory, the report names it in full, and the extra last argument has no
    // effect.
    const auto result = run({u"--protokolltest"_s, u"sample"_s, u"unter/p.docx"_s, u"ignoriert"_s}, arbeit);
    EXPECT_EQ(result.exitCode, 0);
    const QString pfad = arbeit + u"/unter/p.docx"_s;
    EXPECT_TRUE(result.out.startsWith(u"protokolltest: sample geschrieben -> "_s + pfad + u" ("_s)) << result.out.toStdString();
    EXPECT_TRUE(result.out.endsWith(u"\n\n✓ protokolltest: 3 Tabellen mit passendem Spaltenraster.\n"_s)) << result.out.toStdString();
    const QString text = absaetze(pfad);
    // The match stops right after "Datum: " so that the date itself stays open.
    EXPECT_TRUE(text.startsWith(u"Hafenquartier Süd – Testlauf\nMeeting-Protokoll\nInterner Kick-Off – Hafenquartier Süd\nDatum: "_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u" Uhr (Dauer ca. 56 Min.)\n"_s)) << text.toStdString();
}

TEST_F(DokumentModusProgram, SampleWithoutPathGoesToThePrivateTemporaryFolder)
{
    const auto result = run({u"--protokolltest"_s, u"sample"_s});
    EXPECT_EQ(result.exitCode, 0);
    // The folder name carries the numeric user id, for example kontorix-1000 for id 1000. Test and
    // child run as the same user, so both arrive at the same name.
    const QString pfad = env().runtimeDir() + u"/kontorix-"_s + QString::number(::getuid()) + u"/protokolltest.docx"_s;
    EXPECT_TRUE(result.out.startsWith(u"protokolltest: sample geschrieben -> "_s + pfad)) << result.out.toStdString();
    EXPECT_TRUE(QFile::exists(pfad));
}

TEST_F(DokumentModusProgram, AnyOtherWordIsASessionId)
{
    // Mode words are case-sensitive: "RACI" names a session.
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QFile sessions(dataDir() + u"/sessions.json"_s);
    ASSERT_TRUE(sessions.open(QIODevice::WriteOnly));
    sessions.write("[]");
    // Closing flushes the buffered bytes before the child process reads the file.
    sessions.close();
    auto result = run({u"--protokolltest"_s, u"RACI"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, u"protokolltest: Session RACI nicht gefunden\n"_s);

    // In lower case the word selects the mode. No projects file was written, so there is no
    // project with a matrix to print.
    result = run({u"--protokolltest"_s, u"raci"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, u"protokolltest: kein Projekt mit RACI gefunden\n"_s);
}

TEST_F(DokumentModusProgram, ProjectModesWriteTheRaciAndGovernanceDocuments)
{
    kx::Project p;
    p.id = u"nordwerk"_s;
    p.name = u"Nordwerk"_s;
    // The report counts 25 characters: 9 for the heading line, 1 for the line feed and 15 for the
    // list line.
    p.governance = u"# Gremien\n- Lenkungskreis"_s;
    p.raci = {kx::RACIEintrag{.aufgabe = u"Statik"_s, .accountable = u"Eva"_s}};
    kx::planung_test::speichere(kx::Paths::projectsFile(), std::vector<kx::Project>{p});
    const QString pfad = QDir(env().root()).filePath(u"g.docx"_s);
    const auto result = run({u"--protokolltest"_s, u"governance"_s, pfad});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(u"\nprotokolltest: geschrieben -> "_s + pfad + u" ("_s)) << result.out.toStdString();
    EXPECT_TRUE(result.out.startsWith(u"protokolltest: Governance aus Projekt Nordwerk (25 Zeichen, inkl. RACI: 1 Zeilen)\n"_s))
        << result.out.toStdString();
    const QString text = absaetze(pfad);
    EXPECT_TRUE(text.startsWith(u"Projekt Nordwerk\nGovernance\nStand: "_s)) << text.toStdString();
    // The Markdown marks are gone in the document: the heading is plain text, the dash has become
    // a bullet with two spaces, and the matrix follows the governance text.
    EXPECT_TRUE(text.contains(u"\nGremien\n•  Lenkungskreis\nRACI-Matrix\n"_s)) << text.toStdString();
}

} // namespace
