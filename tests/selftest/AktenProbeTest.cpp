/*
 * Runs the filing probe against hand-written project and session files and compares its complete
 * output and exit code. For each project with sessions, the probe lists those whose folder holds a
 * protokoll.docx and says whether that document still has to be entered in the project's register.
 * Most tests call it directly with a string stream; the last one starts the real program with its
 * switch. The data files must be written before each run, because the probe takes its input from
 * them.
 */
#include "model/Project.h"
#include "model/Session.h"
#include "selftest/AktenProbe.h"
#include "base/Paths.h"

#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

namespace kx {
namespace {

// Creates the parent folders first, since opening a file for writing doesn't create them. A short
// write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns a marker when the file can't be opened, so a missing file doesn't look like an empty
// one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

Session session(const QString& id, const QString& title, std::optional<QString> projectId)
{
    Session s;
    s.id = id;
    s.title = title;
    s.projectId = std::move(projectId);
    s.status = SessionStatus::analyzed;
    return s;
}

ProjektDokument dokument(DokumentArt art, const QString& sessionId, const QString& name)
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = name;
    d.art = art;
    d.herkunftSessionId = sessionId;
    return d;
}

class AktenProbeTest : public test::IsolatedTest {
protected:
    // A failed assertion in this helper ends only the helper; the calling test carries on.
    void givenData(const std::vector<Project>& projects, const std::vector<Session>& sessions)
    {
        ASSERT_TRUE(writeFile(Paths::projectsFile(), *encodeJson(projects)));
        ASSERT_TRUE(writeFile(Paths::stateFile(), *encodeJson(sessions)));
    }
    void givenMinutes(const QString& sessionId)
    {
        // Two bytes are no real document, so these tests only cover whether the file exists, not
        // whether it can be read.
        ASSERT_TRUE(writeFile(QDir(Paths::dataDir()).filePath(sessionId + "/protokoll.docx"), "PK"));
    }
    std::pair<int, QString> probe()
    {
        std::ostringstream out;
        const int code = AktenProbe::run(out);
        return {code, QString::fromStdString(out.str())};
    }
};

// The first session counts as filed although its document was renamed: the match uses kind and
// session, not the name. The second has only an action plan registered, so its minutes still need
// filing. Its title is cut after 40 characters, with umlauts counting as one each.
TEST_F(AktenProbeTest, ListsMinutesFilesAndWhetherTheyStillNeedFiling)
{
    Project nordwerk;
    nordwerk.id = QStringLiteral("20260101-090000");
    nordwerk.name = QStringLiteral("Neubau Nordwerk");
    nordwerk.dokumente = {dokument(DokumentArt::protokoll, "20260201-100000", "umbenannt.docx"),
                          dokument(DokumentArt::aktionsplan, "20260202-100000", "aktionsplan.docx")};
    Project ohneDateien;
    ohneDateien.id = QStringLiteral("20260101-100000");
    ohneDateien.name = QStringLiteral("Ohne Dateien");
    Project ohneSitzungen;
    ohneSitzungen.id = QStringLiteral("20260101-110000");
    ohneSitzungen.name = QStringLiteral("Ohne Sitzungen");

    const QString langerTitel = QStringLiteral("Baubesprechung Übergabe Lastenheft Größe Straße Nord");
    // All six sessions count in the total, but the one without a project is never listed. Nordwerk
    // counts four, yet shows two: one has no minutes, and the id that climbs out of the data
    // folder gets no line. The project without sessions appears only in the total.
    givenData({nordwerk, ohneDateien, ohneSitzungen},
              {session("20260201-100000", "Kickoff", nordwerk.id),
               session("20260202-100000", langerTitel, nordwerk.id),
               session("20260203-100000", "Ohne Protokoll", nordwerk.id),
               session("../fremd", "Ausbruch", nordwerk.id),
               session("20260204-100000", "Erste", ohneDateien.id),
               session("20260205-100000", "Ohne Projekt", std::nullopt)});
    for (const char* id : {"20260201-100000", "20260202-100000", "20260205-100000"})
        givenMinutes(QString::fromLatin1(id));
    ASSERT_TRUE(writeFile(QDir(dataDir()).filePath("fremd/protokoll.docx"), "PK"));

    const auto [code, out] = probe();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, QStringLiteral("Projekte: 3, Sitzungen: 6\n"
                                  "\n"
                                  "  Neubau Nordwerk  [20260101-090000]  Sitzungen: 4, Register: 2\n"
                                  "      20260201-100000  Datei: ja  nachtragNoetig: false  — Kickoff\n"
                                  "      20260202-100000  Datei: ja  nachtragNoetig: true  — Baubesprechung Übergabe Lastenheft Größe\n"
                                  "  Ohne Dateien  [20260101-100000]  Sitzungen: 1, Register: 0\n"
                                  "      (keine protokoll.docx in den Sitzungsordnern)\n"));
    EXPECT_EQ(probe().second, out); // it changes nothing
}

TEST_F(AktenProbeTest, EmptyDataGivesTheTotalsOnly)
{
    givenData({}, {});
    const QByteArray projects = readFile(Paths::projectsFile());
    EXPECT_EQ(probe(), std::pair(0, QStringLiteral("Projekte: 0, Sitzungen: 0\n\n")));
    // Identical bytes before and after show that the probe didn't rewrite the file.
    EXPECT_EQ(readFile(Paths::projectsFile()), projects);
}

TEST_F(AktenProbeTest, UnreadableDataEndsWithCodeOne)
{
    const auto expected = std::pair(1, QStringLiteral("Konnte projects.json/sessions.json nicht lesen\n"));
    givenData({}, {});
    QFile::remove(Paths::stateFile());
    EXPECT_EQ(probe(), expected);
    // Restores both files, so the second case fails because of the projects file alone. That file
    // is valid JSON, but its entry has no name.
    givenData({}, {});
    ASSERT_TRUE(writeFile(Paths::projectsFile(), "[{\"id\":\"ohne Name\"}]"));
    EXPECT_EQ(probe(), expected);
}

TEST_F(AktenProbeTest, TheProgramRunsTheProbeFromItsSwitch)
{
    givenData({}, {});
    QProcessEnvironment environment = processEnvironment();
    // Lets the program start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto result = test::runProgram({QStringLiteral("--aktenprobe")}, environment, 60000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QStringLiteral("Projekte: 0, Sitzungen: 0\n\n"));
}

} // namespace
} // namespace kx
