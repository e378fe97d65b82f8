/*
 * Runs the merge of two participants, the mark that a pair is no duplicate, and the firm
 * reconciliation on one small project, and checks what is saved. The project file is written
 * before a store exists, because ProjectStore reads it when constructed. Each test changes a copy
 * of "p1", passes it to update() and calls flush() before it reads the file, either decoded
 * directly or through a second store.
 */
#include "base/Paths.h"
#include "stores/ProjectStore.h"
#include "StoreTestFiles.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// The Team tab's way: change a copy, hand it to the store, read back what was saved.
class ParticipantMergeScenario : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Project p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("Neubau Nordwerk");
        Beteiligter jana;
        jana.id = QUuid::createUuid();
        jana.name = QStringLiteral("Jana");
        jana.organisation = QStringLiteral("Nordwerk AG");
        Beteiligter janaVoll;
        janaVoll.id = QUuid::createUuid();
        janaVoll.name = QStringLiteral("Jana Oberholz");
        janaVoll.personId = QUuid::createUuid();
        ProjektAufgabe aufgabe;
        aufgabe.id = QUuid::createUuid();
        aufgabe.titel = QStringLiteral("Statik prüfen");
        // The task names its owner only by lower-case text and has no id; after the merge it must
        // point to the participant that is kept.
        aufgabe.verantwortlich = QStringLiteral("jana");
        // Jana Oberholz comes first here, so she is index 0 and Jana index 1 in the checks on the
        // saved project.
        p.beteiligte = {janaVoll, jana};
        p.aufgaben = {aufgabe};
        ASSERT_TRUE(test::writeFileBytes(Paths::projectsFile(), *encodeJson(std::vector<Project>{p})));
    }

    // A file that cannot be decoded gives an empty list, so the size checks in the tests fail
    // cleanly.
    std::vector<Project> gespeichert()
    {
        return decodeJson<std::vector<Project>>(test::fileBytes(Paths::projectsFile())).value_or(std::vector<Project>{});
    }
};

TEST_F(ParticipantMergeScenario, MergedPairIsSavedWithItsReferencesAndItsNumberIsNotGivenAgain)
{
    ProjectStore store;
    Project p = *store.project(QStringLiteral("p1"));
    store.update(p); // numbers the participants: Jana Oberholz 1, Jana 2
    // update() numbers the store's own entry and not the caller's copy, so the copy has to be
    // fetched again to carry the numbers.
    p = *store.project(QStringLiteral("p1"));
    const auto paare = p.beteiligteDubletten();
    ASSERT_EQ(paare.size(), 1u);
    ASSERT_EQ(paare[0].a.name, "Jana");
    // The first id is merged into the second: "Jana" disappears, and "Jana Oberholz" takes over
    // her organisation and a note about her.
    p.beteiligteZusammenfuehren(paare[0].a.id, paare[0].b.id);
    Beteiligter neu;
    neu.id = QUuid::createUuid();
    neu.name = QStringLiteral("Ole Sand");
    p.beteiligte.push_back(neu);
    store.update(p);
    store.flush();

    const auto saved = gespeichert();
    ASSERT_EQ(saved.size(), 1u);
    const Project& s = saved[0];
    ASSERT_EQ(s.beteiligte.size(), 2u);
    EXPECT_EQ(s.beteiligte[0].name, "Jana Oberholz");
    EXPECT_EQ(s.beteiligte[0].organisation, "Nordwerk AG");
    EXPECT_EQ(s.beteiligte[0].notizen, QStringLiteral("Zusammengeführt: „Jana“ (%1-P2)").arg(s.kuerzel));
    // The highest number left in the list is 1, yet the new participant gets 3 and not 2, because
    // 2 belonged to the merged one and still stands in the note.
    EXPECT_EQ(s.beteiligte[1].nummer, 3);
    EXPECT_EQ(s.aufgaben[0].verantwortlichId, paare[0].b.id);
    EXPECT_EQ(s.aufgaben[0].verantwortlich, "Jana Oberholz");
    EXPECT_TRUE(s.syncDirty);
    EXPECT_TRUE(s.beteiligteDubletten().empty());
}

TEST_F(ParticipantMergeScenario, NoDuplicateIsRememberedAcrossLoading)
{
    {
        ProjectStore store;
        Project p = *store.project(QStringLiteral("p1"));
        const auto paare = p.beteiligteDubletten();
        ASSERT_EQ(paare.size(), 1u);
        p.keinDuplikatPaare.push_back(paare[0].id());
        store.update(p);
        store.flush();
    }
    // The first store is gone by now, so the mark can only come from the file. It hides the pair
    // but keeps both participants.
    ProjectStore wieder;
    const Project& p = *wieder.project(QStringLiteral("p1"));
    EXPECT_EQ(p.keinDuplikatPaare.size(), 1u);
    EXPECT_TRUE(p.beteiligteDubletten().empty());
    EXPECT_EQ(p.beteiligte.size(), 2u);
}

TEST_F(ParticipantMergeScenario, FirmReconciliationIsSaved)
{
    ProjectStore store;
    Project p = *store.project(QStringLiteral("p1"));
    ASSERT_TRUE(p.firmenAbgleichen());
    store.update(p);
    store.flush();
    const auto saved = gespeichert();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].firmen.size(), 1u);
    EXPECT_EQ(saved[0].firmen[0].name, "Nordwerk AG");
    // Index 1 is Jana, who had only the organisation's text; the reconciliation made a firm of it
    // and linked her by id.
    EXPECT_EQ(saved[0].beteiligte[1].firmaId, saved[0].firmen[0].id);
}

} // namespace
} // namespace kx
