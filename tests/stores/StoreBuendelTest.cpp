// Saving what the sync applies once per bundle, without losing an edit made
// meanwhile or a state held when the store goes.
#include "base/Paths.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "StoreTestFiles.h"

#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace kx {
namespace {

Project project(int i)
{
    Project p;
    p.id = QStringLiteral("2026010%1-000000").arg(i);
    p.name = QStringLiteral("Projekt %1").arg(i);
    p.createdAt = Date{double(i)};
    p.serverVersion = 1;
    return p;
}

Session session(int i)
{
    Session s;
    s.id = QStringLiteral("2026020%1-000000").arg(i);
    s.title = QStringLiteral("Besprechung %1").arg(i);
    s.createdAt = Date{double(i)};
    s.serverVersion = 1;
    return s;
}

// The names (projects) or titles (sessions) in the store's file, in file order.
QStringList projectNamesOnDisk()
{
    QStringList names;
    if (const auto file = decodeJson<RecordArray<Project>>(test::fileBytes(Paths::projectsFile())))
        for (const Project& p : file->records)
            names << p.name;
    return names;
}

QStringList sessionTitlesOnDisk()
{
    QStringList titles;
    if (const auto file = decodeJson<RecordArray<Session>>(test::fileBytes(QDir(Paths::dataFolder()).filePath(QStringLiteral("sessions.json")))))
        for (const Session& s : file->records)
            titles << s.title;
    return titles;
}

using StoreBuendelTest = test::IsolatedTest;

// Both stores: nothing is written while the bundles are open (an inner one
// ending changes nothing), one write when the last ends, holding every record.
TEST_F(StoreBuendelTest, AppliedRecordsAreWrittenOnceWhenTheLastBundleEnds)
{
    ProjectStore projects;
    SessionStore sessions;
    {
        const Store::Buendel aussen(projects), aussenS(sessions);
        {
            const Store::Buendel innen(projects), innenS(sessions);
            for (int i = 1; i <= 5; ++i) {
                projects.applyFromSync(project(i));
                sessions.applyFromSync(session(i));
            }
        }
        projects.applyFromSync(project(6));
        projects.flush(); // an explicit flush still writes what is held
        EXPECT_EQ(projects.writer().finishedCount(), 1);
        EXPECT_EQ(projectNamesOnDisk().size(), 6);
        projects.applyFromSync(project(7));
        EXPECT_EQ(sessions.writer().finishedCount(), 0);
    }
    projects.flush();
    sessions.flush();
    EXPECT_EQ(projects.writer().finishedCount(), 2);
    EXPECT_EQ(sessions.writer().finishedCount(), 1);
    EXPECT_EQ(projectNamesOnDisk().size(), 7);
    EXPECT_EQ(sessionTitlesOnDisk().size(), 5);
    EXPECT_EQ(projects.changeCounter(), 0) << "applied, not counted";
}

// A change through the one change path is written at once, with what was
// applied before it; the bundle's end neither drops it nor writes an older state.
TEST_F(StoreBuendelTest, AnEditDuringABundleIsWrittenAtOnceAndNeverOverwritten)
{
    ProjectStore projects;
    SessionStore sessions;
    {
        const Store::Buendel b(projects), bs(sessions);
        projects.applyFromSync(project(1));
        projects.applyFromSync(project(2));
        sessions.applyFromSync(session(1));
        ASSERT_TRUE(projects.aendern(project(2).id, [](Project& p) { p.name = QStringLiteral("Bearbeitet"); }));
        ASSERT_TRUE(sessions.aendern(session(1).id, [](Session& s) { s.title = QStringLiteral("Bearbeitet"); }));
        // Written in the background, but without waiting for the bundle.
        ASSERT_TRUE(test::warteBis([&] { return projects.writer().idle() && sessions.writer().idle(); }));
        EXPECT_EQ(projectNamesOnDisk(), (QStringList{"Bearbeitet", "Projekt 1"}));
        EXPECT_EQ(sessionTitlesOnDisk(), QStringList{"Bearbeitet"});
    }
    ASSERT_TRUE(test::warteBis([&] { return projects.writer().idle() && sessions.writer().idle(); }));
    EXPECT_EQ(projectNamesOnDisk(), (QStringList{"Bearbeitet", "Projekt 1"}));
    EXPECT_EQ(sessionTitlesOnDisk(), QStringList{"Bearbeitet"});
    EXPECT_TRUE(projects.project(project(2).id)->syncDirty);
}

// A store that goes while its bundle is still open (the program ends in the
// middle of a sync) writes what it had taken in; the bundle ends harmlessly later.
TEST_F(StoreBuendelTest, AStoreGoneDuringABundleStillWritesWhatItHeld)
{
    auto projects = std::make_unique<ProjectStore>();
    auto sessions = std::make_unique<SessionStore>();
    auto b = std::make_unique<Store::Buendel>(*projects);
    auto bs = std::make_unique<Store::Buendel>(*sessions);
    for (int i = 1; i <= 3; ++i) {
        projects->applyFromSync(project(i));
        sessions->applyFromSync(session(i));
    }
    projects.reset();
    sessions.reset();
    b.reset();
    bs.reset();
    EXPECT_EQ(projectNamesOnDisk().size(), 3);
    EXPECT_EQ(sessionTitlesOnDisk().size(), 3);
    EXPECT_EQ(ProjectStore().projects().size(), 3u);
}

} // namespace
} // namespace kx
