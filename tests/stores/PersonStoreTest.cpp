/*
 * Checks how PersonStore loads, numbers, saves and syncs the pool in personen.json, and how it
 * repairs project links to people who are gone. The store reads its file when constructed, so
 * given bytes have to be written before a store is made, and saved bytes are looked at only after
 * flush(). Many tests use changeCounter() to tell a counted local change from loading, matching or
 * a sync. The link tests add a ProjectStore, whose projects the pool changes.
 */
#include "base/Clock.h"
#include "base/Paths.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "StoreTestFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace kx {
namespace {

// Number 0 means not numbered yet; saving replaces it. Tests that need a fixed number pass their
// own.
Person person(const QString& name, qint64 nummer = 0)
{
    return Person{.id = QUuid::createUuid(), .name = name, .nummer = nummer};
}

// Works on any list whose entries have a `nummer`, so people, teams, loose tasks and templates can
// share it.
std::vector<qint64> nummern(const auto& list)
{
    std::vector<qint64> out;
    for (const auto& e : list)
        out.push_back(e.nummer);
    return out;
}

class PersonStoreTest : public test::IsolatedTest {
protected:
    QString inData(const QString& name) const { return QDir(dataDir()).filePath(name); }
    void givenFile(const QByteArray& bytes) { ASSERT_TRUE(test::writeFileBytes(PersonStore::file(), bytes)); }
};

TEST_F(PersonStoreTest, WithoutFileThePoolStartsEmptyAndTheFirstSaveMakesTheFile)
{
    PersonStore store;
    EXPECT_TRUE(store.personen().empty());
    EXPECT_TRUE(store.abrechnungsarten().empty()); // the base set comes only with a file
    EXPECT_EQ(store.region(), "");
    EXPECT_EQ(store.serverVersion(), 0);
    EXPECT_FALSE(store.syncDirty());
    EXPECT_FALSE(store.ladeFehler());
    EXPECT_EQ(PersonStore::file(), inData("personen.json"));

    store.save();
    store.flush();
    EXPECT_TRUE(QFileInfo::exists(PersonStore::file()));
    // Nothing stood there before the first save, so there was nothing to keep as a backup.
    EXPECT_FALSE(QFileInfo::exists(inData("personen.bak.json")));
}

TEST_F(PersonStoreTest, BillingTypesFallBackToTheBaseSetOnlyWhenTheFileListsNone)
{
    // A missing list, an empty one and a value of the wrong type all lead to the base set, and the
    // wrong type is no load error. A single entry is enough to replace the set, even one marked
    // `stillgelegt`.
    const std::pair<QByteArray, std::vector<QString>> cases[] = {
        {"{}", {"fakturierbar", "intern"}},
        {R"({"abrechnungsarten":[]})", {"fakturierbar", "intern"}},
        {R"({"abrechnungsarten":"keine Liste"})", {"fakturierbar", "intern"}},
        {R"({"abrechnungsarten":[{"name":"Pauschale","stillgelegt":true}]})", {"Pauschale"}},
    };
    for (const auto& [bytes, names] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        givenFile(bytes);
        PersonStore store;
        EXPECT_FALSE(store.ladeFehler());
        std::vector<QString> loaded;
        for (const auto& a : store.abrechnungsarten())
            loaded.push_back(a.name);
        EXPECT_EQ(loaded, names);
        // Filling in the base set is not counted, or merely opening such a file would look like a
        // local change.
        EXPECT_EQ(store.changeCounter(), 0);
    }
}

TEST_F(PersonStoreTest, SaveNumbersNewEntriesAfterTheLargestNumberAndKeepsGaps)
{
    PersonStore store;
    // The largest number is 7, so B gets 8 and D gets 9, in list order. C keeps its 3, and the
    // gaps below 7 are not filled.
    store.setPersonen({person("A", 7), person("B"), person("C", 3), person("D")});
    store.addTeam(QStringLiteral("Nord"));
    const Team sued = store.addTeam(QStringLiteral(" \tSüd\t "));
    EXPECT_EQ(sued.nummer, 0); // the answer is the team as created
    EXPECT_EQ(sued.name, "Süd");
    auto todo = LoseAufgabe::neu();
    store.updateLoseAufgabe(todo);

    EXPECT_EQ(nummern(store.personen()), (std::vector<qint64>{7, 8, 3, 9}));
    EXPECT_EQ(nummern(store.teams()), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(nummern(store.loseAufgaben()), (std::vector<qint64>{1}));
    // Two calls of addTeam() and one of updateLoseAufgabe() make the 3; setPersonen() is not
    // counted.
    EXPECT_EQ(store.changeCounter(), 3);
    EXPECT_TRUE(store.syncDirty());

    // A freed top number is given again; lower gaps stay.
    auto personen = store.personen();
    // D with number 9 goes, which leaves 8 as the largest, so E gets 9.
    personen.erase(personen.begin() + 3);
    personen.push_back(person("E"));
    store.setPersonen(personen);
    store.save();
    EXPECT_EQ(nummern(store.personen()), (std::vector<qint64>{7, 8, 3, 9}));
}

TEST_F(PersonStoreTest, NumbersPastThirtyTwoBitsSurviveTheFileAndNumberingGoesOn)
{
    // 3000000000 lies above 2147483647, the largest signed 32-bit number. 9223372036854775807 is
    // the largest qint64, so plain counting on from it for the second team would overflow.
    givenFile(R"({"personen":[{"name":"A","nummer":3000000000},{"name":"B","nummer":0}],)"
              R"("teams":[{"name":"Nord","nummer":9223372036854775807},{"name":"Süd"}]})");
    PersonStore store;
    ASSERT_FALSE(store.ladeFehler());
    EXPECT_EQ(nummern(store.personen())[0], 3000000000);
    store.save();
    store.flush();
    PersonStore again;
    EXPECT_EQ(nummern(again.personen()), (std::vector<qint64>{3000000000, 3000000001}));
    EXPECT_EQ(again.teams()[0].nummer, std::numeric_limits<qint64>::max());
    // Only a positive number is required here; which one the store picks at the upper end is left
    // open.
    EXPECT_GT(again.teams()[1].nummer, 0) << "nothing wraps past the largest number";
}

TEST_F(PersonStoreTest, SavedPoolReadsBackAndTheBackupHoldsThePreviousSave)
{
    PersonStore store;
    store.update(person("Erste"));
    store.flush();
    const QByteArray first = test::fileBytes(PersonStore::file());
    store.setRegion(QStringLiteral("BY"));
    store.save();
    store.flush();
    // The backup is one save behind: it has the bytes from before the region was set.
    EXPECT_EQ(test::fileBytes(inData("personen.bak.json")), first);

    PersonStore reloaded;
    auto expected = store.datei();
    expected.abrechnungsarten = Abrechnungsart::basisSet(); // an empty list reads as the base set
    EXPECT_EQ(reloaded.datei(), expected);
    EXPECT_EQ(reloaded.changeCounter(), 0);
}

TEST_F(PersonStoreTest, DamagedFileIsKeptAsideAndTheStoreNeverWritesNorMarksItself)
{
    const QByteArray cases[] = {
        "kein JSON",
        R"({"personen":[{"name":"Ada"},"kein Objekt"]})", // one unreadable entry would lose the list
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        // Each case needs an empty folder, because under the fixed clock both would use the same
        // name for the file kept aside.
        QDir(dataDir()).removeRecursively();
        givenFile(bytes);
        // The name of the file kept aside holds the clock's seconds, so the time has to be fixed
        // to know it in advance.
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
        PersonStore store;
        EXPECT_EQ(store.ladeFehler(), "personen.json konnte nicht gelesen werden. Gesichert: personen.beschaedigt-1767225600.json.");
        EXPECT_EQ(test::fileBytes(inData("personen.beschaedigt-1767225600.json")), bytes);
        EXPECT_TRUE(store.personen().empty());

        store.update(person("Neu"));
        store.flush();
        // The change is kept in memory and counted, but the pool is not marked for sync and
        // nothing reaches the disk. Otherwise a pool holding just the new person could replace the
        // damaged file, which may still be repairable.
        EXPECT_EQ(store.changeCounter(), 1);
        EXPECT_FALSE(store.syncDirty());
        EXPECT_EQ(test::fileBytes(PersonStore::file()), bytes);
        EXPECT_FALSE(QFileInfo::exists(inData("personen.bak.json")));
    }
}

TEST_F(PersonStoreTest, UnreadableFileSetsItsText)
{
    // A folder in the file's place exists but cannot be read as a file. This case has its own
    // text, which names no copy kept aside, unlike the one for damaged content.
    QDir().mkpath(PersonStore::file());
    PersonStore store;
    EXPECT_EQ(store.ladeFehler(), "personen.json ist vorhanden, aber nicht lesbar.");
}

TEST_F(PersonStoreTest, SkillsAreFoundByCaseButNotByAccentAndRemovedEverywhere)
{
    PersonStore store;
    const Skill controlling = store.addSkill(QStringLiteral("controlling"));
    const Skill arger = store.addSkill(QStringLiteral("Arger"));
    const qint64 before = store.changeCounter();

    // Spaces around the name and upper or lower case are ignored, so the existing skill comes back
    // and nothing is counted.
    EXPECT_EQ(store.addSkill(QStringLiteral("  Controlling ")).id, controlling.id);
    EXPECT_EQ(store.changeCounter(), before);
    // Ä is not folded to A, so this is a new skill beside "Arger".
    const Skill aerger = store.addSkill(QStringLiteral("Ärger"));
    EXPECT_NE(aerger.id, arger.id);
    EXPECT_EQ(store.changeCounter(), before + 1);

    std::vector<Person> personen;
    for (const char* name : {"A", "B", "C"}) {
        Person p = person(name);
        p.skills = {SkillLevel{.skillId = controlling.id, .level = 4}, SkillLevel{.skillId = arger.id, .level = 2}};
        personen.push_back(p);
    }
    store.setPersonen(personen);
    store.removeSkill(controlling.id);
    // One count is for "Ärger" and one for the removal. Taking the skill from three people belongs
    // to that same change, and setPersonen() adds no count.
    EXPECT_EQ(store.changeCounter(), before + 2);
    // "Arger" and "Ärger" are left.
    EXPECT_EQ(store.skills().size(), 2u);
    for (const auto& p : store.personen())
        EXPECT_EQ(p.skills, (std::vector<SkillLevel>{SkillLevel{.skillId = arger.id, .level = 2}}));
    EXPECT_EQ(store.skill(arger.id), arger);
    EXPECT_FALSE(store.skill(controlling.id));
}

TEST_F(PersonStoreTest, RemovingATeamClearsOnlyTheMembership)
{
    PersonStore store;
    const Team nord = store.addTeam(QStringLiteral("Nord"));
    const Team sued = store.addTeam(QStringLiteral("Süd"));
    Person mitglied = person("Mitglied");
    mitglied.teamId = nord.id;
    Person lead = person("Lead");
    lead.teamId = sued.id;
    store.setPersonen({mitglied, lead});
    Team nordMitLead = *store.team(nord.id);
    // The lead belongs to the other team and is tied to this one only through leadPersonId, so
    // removing Nord must leave that person's own teamId alone.
    nordMitLead.leadPersonId = lead.id;
    store.updateTeam(nordMitLead);

    store.removeTeam(nord.id);
    EXPECT_FALSE(store.team(nord.id));
    EXPECT_FALSE(store.personen()[0].teamId);
    EXPECT_EQ(store.personen()[1].teamId, sued.id);
    EXPECT_EQ(store.personen()[0].name, "Mitglied");
    // An unset id gives no team, so the optional teamId of a person can be passed in as it is.
    EXPECT_FALSE(store.team(std::nullopt));
}

TEST_F(PersonStoreTest, BuiltInTemplatesAreAddedByMissingName)
{
    PersonStore store;
    store.standardvorlagenLaden();
    ASSERT_EQ(store.prozessvorlagen().size(), 4u);
    EXPECT_EQ(nummern(store.prozessvorlagen()), (std::vector<qint64>{1, 2, 3, 4}));
    const qint64 counted = store.changeCounter();
    store.standardvorlagenLaden();
    // All four names are present, so the second call changes nothing and is not counted.
    EXPECT_EQ(store.changeCounter(), counted);

    auto vorlagen = store.prozessvorlagen();
    // Renaming the last template makes its built-in name missing. Writing the first one in lower
    // case does not, as names are compared without regard to case. So only "Projektabschluss" is
    // added, at the end and with number 5.
    vorlagen[3].name = QStringLiteral("Abschluss");
    vorlagen[0].name = QStringLiteral("projekt-onboarding");
    store.setProzessvorlagen(vorlagen);
    store.standardvorlagenLaden();
    ASSERT_EQ(store.prozessvorlagen().size(), 5u);
    EXPECT_EQ(store.prozessvorlagen()[4].name, "Projektabschluss");
    EXPECT_EQ(store.prozessvorlagen()[4].nummer, 5);
    EXPECT_EQ(store.prozessvorlage(store.prozessvorlagen()[4].id)->name, "Projektabschluss");
}

TEST_F(PersonStoreTest, ParticipantIsMatchedByNameKeyOrMailInPoolOrderElseAdded)
{
    PersonStore store;
    Person jose = person("Dr Jose Nunez", 1);
    Person mail = person("Ganz Anders", 2);
    mail.email = QStringLiteral("Mia@Firma.de");
    Person ohneBuchstaben = person("--", 3);
    store.setPersonen({jose, mail, ohneBuchstaben});

    // The dot and the accents do not count in the name key, so this equals "Dr Jose Nunez".
    EXPECT_EQ(store.uebernehmen(Beteiligter{.name = QStringLiteral("Dr. José Núñez")}).id, jose.id);
    // The name matches nobody, and mail addresses are compared without regard to case.
    EXPECT_EQ(store.uebernehmen(Beteiligter{.name = QStringLiteral("Mia"), .email = QStringLiteral("mia@firma.DE")}).id, mail.id);
    // The name key keeps the word order: no name match, so the mail decides.
    EXPECT_EQ(store.uebernehmen(Beteiligter{.name = QStringLiteral("jose nunez dr"), .email = QStringLiteral("mia@firma.de")}).id,
              mail.id);
    // An earlier person matched by name wins over a later one matched by mail.
    EXPECT_EQ(store.uebernehmen(Beteiligter{.name = QStringLiteral("Dr-Jose Nunez"), .email = QStringLiteral("mia@firma.de")}).id,
              jose.id);
    // A name of blanks and the name "--" match each other, so this finds the third person and adds
    // nobody.
    EXPECT_EQ(store.uebernehmen(Beteiligter{.name = QStringLiteral("  ")}).id, ohneBuchstaben.id);
    EXPECT_EQ(store.changeCounter(), 0);

    const Beteiligter neu{.name = QStringLiteral("Neue Person"), .funktion = QStringLiteral("Architektin"),
                          .email = QStringLiteral("neu@firma.de"), .telefon = QStringLiteral("0711")};
    const Person added = store.uebernehmen(neu);
    // The answer is the person as created, still without a number. The entry in the pool has one:
    // 4, after the largest given number 3.
    EXPECT_EQ(added.nummer, 0);
    EXPECT_EQ(added.email, "neu@firma.de");
    EXPECT_EQ(added.telefon, "0711");
    EXPECT_EQ(added.notizen, "");
    EXPECT_EQ(store.personen().back().nummer, 4);
    EXPECT_EQ(store.changeCounter(), 1);
    // The person added just now is found by the same data, so taking over a participant twice
    // makes no second entry.
    EXPECT_EQ(store.uebernehmen(neu).id, added.id);
    EXPECT_EQ(store.personen().size(), 4u);
}

TEST_F(PersonStoreTest, UpdatesReplaceByIdOrAddAtTheirEnd)
{
    PersonStore store;
    const Person a = person("A");
    store.update(a);
    store.update(person("B"));
    Person renamed = store.personen()[0];
    renamed.name = QStringLiteral("A2");
    store.update(renamed);
    EXPECT_EQ(store.personen()[0].name, "A2");
    EXPECT_EQ(store.personen()[1].name, "B");

    auto first = LoseAufgabe::neu();
    auto second = LoseAufgabe::neu();
    store.updateLoseAufgabe(first);
    store.updateLoseAufgabe(second);
    // Loose tasks are added in front, so the second one stands at index 0, while people are added
    // at the back.
    EXPECT_EQ(store.loseAufgaben()[0].id, second.id);
    // Three calls for people, of which one replaced an entry, and two for tasks: replacing counts
    // like adding.
    EXPECT_EQ(store.changeCounter(), 5);
}

TEST_F(PersonStoreTest, SyncTakeOverAndUploadNeitherNumberNorCount)
{
    PersonStore store;
    store.update(person("Lokal"));
    const qint64 counted = store.changeCounter();

    // Takes the version the server gave and clears the mark that update() had set.
    store.hochgeladen(4);
    EXPECT_EQ(store.serverVersion(), 4);
    EXPECT_FALSE(store.syncDirty());

    PersonStore::Datei server;
    server.personen = {person("Vom Server")};
    server.region = QStringLiteral("NW");
    // The mark in the server's copy must not be taken over, or the pool would look locally changed
    // right after the sync.
    server.syncDirty = true;
    store.uebernimm(server, 9);
    store.flush();
    // The number stays 0: numbering here would make the pool differ from the server's copy without
    // being marked.
    EXPECT_EQ(store.personen()[0].nummer, 0);
    // The server's copy lists no billing types, so the base set stands in, as it does for a file
    // without any.
    EXPECT_EQ(store.abrechnungsarten(), Abrechnungsart::basisSet());
    EXPECT_EQ(store.serverVersion(), 9);
    EXPECT_FALSE(store.syncDirty());
    EXPECT_EQ(store.changeCounter(), counted);

    PersonStore reloaded;
    EXPECT_EQ(reloaded.datei(), store.datei());
}

// Makes one participant per link, without a number; an empty optional gives a participant who is
// linked to nobody.
Project projectWithLinks(const QString& id, std::vector<std::optional<QUuid>> links)
{
    Project p;
    p.id = id;
    p.name = QStringLiteral("Projekt ") + id;
    for (const auto& link : links)
        p.beteiligte.push_back(Beteiligter{.id = QUuid::createUuid(), .name = QStringLiteral("B"), .personId = link});
    return p;
}

class RepariereLinksTest : public PersonStoreTest {
protected:
    void givenProjects(const std::vector<Project>& projects)
    {
        ASSERT_TRUE(test::writeFileBytes(Paths::projectsFile(), *encodeJson(projects)));
    }
};

TEST_F(RepariereLinksTest, DanglingLinksAreClearedAndEachChangedProjectStoredOnce)
{
    const Person bleibt = person("Bleibt", 1);
    const QUuid geloescht = QUuid::createUuid();
    // Project a has one good link and two dangling ones, b has none to clear, and c has one. Three
    // links are cleared, but only two projects change, so the counter below is 2.
    givenProjects({projectWithLinks("a", {bleibt.id, geloescht, geloescht}),
                   projectWithLinks("b", {bleibt.id, std::nullopt}),
                   projectWithLinks("c", {geloescht})});
    ProjectStore projects;
    PersonStore pool;
    pool.setPersonen({bleibt});

    pool.repariereLinks(projects);
    EXPECT_EQ(projects.changeCounter(), 2);
    const Project& a = *projects.project(QStringLiteral("a"));
    EXPECT_EQ(a.beteiligte[0].personId, bleibt.id);
    EXPECT_FALSE(a.beteiligte[1].personId);
    EXPECT_FALSE(a.beteiligte[2].personId);
    EXPECT_EQ(a.beteiligte[2].nummer, 3); // stored through the update path: renumbered
    EXPECT_TRUE(a.syncDirty);
    EXPECT_FALSE(projects.project(QStringLiteral("b"))->syncDirty);
    EXPECT_FALSE(projects.project(QStringLiteral("c"))->beteiligte[0].personId);
    EXPECT_EQ(pool.changeCounter(), 0);

    // A second pass finds nothing dangling and therefore stores nothing.
    pool.repariereLinks(projects);
    EXPECT_EQ(projects.changeCounter(), 2);
}

TEST_F(RepariereLinksTest, APoolThatFailedToLoadClearsNoLink)
{
    const QUuid linked = QUuid::createUuid();
    givenProjects({projectWithLinks("a", {linked})});
    ASSERT_TRUE(test::writeFileBytes(PersonStore::file(), "{kaputt"));
    ProjectStore projects;
    PersonStore pool;
    ASSERT_TRUE(pool.ladeFehler());

    // After a failed load the pool is empty, so this link would look dangling. Clearing it would
    // lose a link that is right again once the file can be read.
    pool.repariereLinks(projects);
    EXPECT_EQ(projects.project(QStringLiteral("a"))->beteiligte[0].personId, linked);
    EXPECT_EQ(projects.changeCounter(), 0);
}

} // namespace
} // namespace kx
