/*
 * Checks how stored projects and the person pool are looked up and decoded, using real files in
 * the isolated data folder. A test first puts a file there, as literal bytes or as a copy of a
 * fixture, and then calls static functions that take no path, so the file is found by its name and
 * folder alone. Writing a name again replaces the earlier content, which lets one test step
 * through several damaged forms.
 */
#include "selftest/DiagnoseDaten.h"

#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kx {
namespace {

class DiagnoseDatenTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // QFile creates a file but not its parent folders, so the folder has to exist before the
        // first write.
        ASSERT_TRUE(QDir().mkpath(dataDir()));
    }

    void lege(const QString& datei, const QByteArray& inhalt)
    {
        QFile file(dataDir() + u'/' + datei);
        // WriteOnly truncates an existing file. The ASSERT macros return without a value, so a
        // helper that uses them must be void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(inhalt);
    }

    void legeFixture(const QString& datei)
    {
        QFile fixture(QStringLiteral(KX_TEST_DATA_DIR "/") + datei);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        lege(datei, fixture.readAll());
    }
};

TEST_F(DiagnoseDatenTest, ProjectIsFoundByItsWholeNameIgnoringCaseFirstInFileOrder)
{
    legeFixture(QStringLiteral("projects.json"));
    EXPECT_EQ(DiagnoseDaten::projekte().size(), 3u);
    // With value_or a lookup that finds nothing fails the comparison instead of reading an empty
    // optional.
    EXPECT_EQ(DiagnoseDaten::projekt(QStringLiteral("SAUBERES TEAM")).value_or(Project{}).id, "p-sauber");
    EXPECT_EQ(DiagnoseDaten::projekt(QStringLiteral("NEUBAU NORDWERK")).value_or(Project{}).id, "p-neubau");
    // Only case is ignored: a trailing space or a mere beginning of the name finds nothing.
    EXPECT_FALSE(DiagnoseDaten::projekt(QStringLiteral("Sauberes Team ")).has_value());
    EXPECT_FALSE(DiagnoseDaten::projekt(QStringLiteral("Sauberes")).has_value());
}

TEST_F(DiagnoseDatenTest, MissingOrDamagedProjectsFileGivesNoProject)
{
    EXPECT_FALSE(DiagnoseDaten::projekt(QStringLiteral("Sauberes Team")).has_value());
    // The array breaks off after the comma, so even the complete project in it is not returned.
    lege(QStringLiteral("projects.json"), R"([{"id":"p","name":"Sauberes Team","createdAt":0},)");
    EXPECT_FALSE(DiagnoseDaten::projekt(QStringLiteral("Sauberes Team")).has_value());
    // One project that does not decode spoils the whole list.
    lege(QStringLiteral("projects.json"), R"([{"id":"p","name":"Sauberes Team","createdAt":0},{"id":"q"}])");
    EXPECT_TRUE(DiagnoseDaten::projekte().empty());
}

TEST_F(DiagnoseDatenTest, PoolNeedsAllFourKeysAndIgnoresTheRest)
{
    legeFixture(QStringLiteral("personen.json"));
    const auto pool = DiagnoseDaten::pool();
    ASSERT_EQ(pool.personen.size(), 1u);
    EXPECT_EQ(pool.personen[0].name, "Jana Oberholz");
    ASSERT_EQ(pool.skills.size(), 1u);
    EXPECT_EQ(pool.skills[0].name, "Statik");
    ASSERT_EQ(pool.teams.size(), 1u);
    EXPECT_EQ(pool.region, "BW");

    // In order: no region, no teams, personen as an object instead of an array, and no JSON at
    // all. The first two hold a person, which shows that nothing is kept from a partly good file.
    for (const char* ohne : {R"({"personen":[{"name":"A"}],"skills":[],"teams":[]})",
                             R"({"personen":[{"name":"A"}],"skills":[],"region":""})",
                             R"({"personen":{},"skills":[],"teams":[],"region":""})", "kaputt"}) {
        lege(QStringLiteral("personen.json"), ohne);
        EXPECT_EQ(DiagnoseDaten::pool(), DiagnoseDaten::Pool{}) << ohne;
    }
}

TEST_F(DiagnoseDatenTest, PoolWritesTheFormItReads)
{
    DiagnoseDaten::Pool pool;
    pool.personen = {Person{.id = QUuid::createUuid(), .name = QStringLiteral("Ole")}};
    pool.region = QStringLiteral("BY");
    const auto bytes = encodeJson(pool);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(decodeJson<DiagnoseDaten::Pool>(*bytes), pool);
}

} // namespace
} // namespace kx
