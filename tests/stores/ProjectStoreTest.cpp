/*
 * Runs ProjectStore against files in a data folder: loading, damaged and unreadable input,
 * updates, sync, removal, creation and failed saves. Where a test needs existing projects, it
 * writes the file first, since the store reads it when constructed. Changes are made on a copy and
 * handed back through update(), and flush() comes before any look at the disk or a second store.
 * changeCounter() tells local changes from loading and sync, and writer().finishedCount() shows
 * that no write took place.
 */
#include "base/Clock.h"
#include "base/Paths.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "StoreTestFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

// createdAt decides the order after loading: a larger value is newer and stands further in front.
Project project(const QString& id, double createdAt, const QString& name = QStringLiteral("Projekt"))
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = Date{createdAt};
    return p;
}

QByteArray projectsJson(const std::vector<Project>& projects)
{
    return *encodeJson(projects);
}

// Keeps the store's order, so one comparison checks both the order and the content.
std::vector<QString> ids(const ProjectStore& store)
{
    std::vector<QString> out;
    for (const auto& p : store.projects())
        out.push_back(p.id);
    return out;
}

class ProjectStoreTest : public test::IsolatedTest {
protected:
    void givenProjects(const std::vector<Project>& projects) { givenFile(projectsJson(projects)); }
    void givenFile(const QByteArray& bytes) { ASSERT_TRUE(test::writeFileBytes(Paths::projectsFile(), bytes)); }
};

TEST_F(ProjectStoreTest, LoadsNewestFirstAndKeepsFileOrderForEqualTimes)
{
    givenProjects({project("a", 10), project("b", 30), project("c", 10), project("d", 20)});
    ProjectStore store;
    EXPECT_FALSE(store.ladeFehler());
    // 30 and 20 come first; a and c both have 10 and stay in file order, which a sort that is not
    // stable could change.
    EXPECT_EQ(ids(store), (std::vector<QString>{"b", "d", "a", "c"}));
    EXPECT_EQ(store.changeCounter(), 0);
    EXPECT_EQ(store.filePath(), QDir(dataDir()).filePath("projects.json"));
}

TEST_F(ProjectStoreTest, DamagedFileIsKeptAsideAndNothingIsWrittenAfterwards)
{
    QByteArray bytes = projectsJson({project("20260101-100000", 1)});
    // Only the key is renamed, so the text stays valid JSON and the load fails on the project
    // itself.
    bytes.replace("\"name\"", "\"nome\""); // a required key is missing
    givenFile(bytes);
    // An older backup that must survive as well: a save after the failed load could replace it
    // with the damaged file.
    ASSERT_TRUE(test::writeFileBytes(QDir(dataDir()).filePath("projects.bak.json"), "alte Sicherung"));
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));

    ProjectStore store;
    EXPECT_EQ(store.ladeFehler(), "projects.json konnte nicht gelesen werden. Gesichert: projects.beschaedigt-1767225600.json. "
                                  "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.");
    EXPECT_EQ(test::fileBytes(QDir(dataDir()).filePath("projects.beschaedigt-1767225600.json")), bytes);
    EXPECT_TRUE(store.projects().empty());

    const Project created = store.create(QStringLiteral("Neu"));
    store.update(created);
    store.applyFromSync(project("20260102-100000", 2));
    store.flush();
    EXPECT_EQ(store.projects().size(), 2u);
    // create() and update() count one each; the project from sync joins the list in memory but is
    // not counted.
    EXPECT_EQ(store.changeCounter(), 2);
    EXPECT_EQ(test::fileBytes(Paths::projectsFile()), bytes);
    EXPECT_EQ(test::fileBytes(QDir(dataDir()).filePath("projects.bak.json")), "alte Sicherung");
    EXPECT_EQ(store.writer().finishedCount(), 0);

    // The damaged file, the old backup and the copy kept aside, with no leftover of an attempted
    // write.
    EXPECT_EQ(QFileInfo(Paths::projectsFile()).dir().entryList(QDir::Files).size(), 3);
}

TEST_F(ProjectStoreTest, AHugeNumberInAnUnknownMemberKeepsTheProjectAndTheFile)
{
    // 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit number can
    // hold, and 1e400 is beyond the range of a double.
    for (const QByteArray huge : {"18446744073709551616", "1e400"}) {
        QByteArray bytes = projectsJson({project("20260101-100000", 1, "Neubau"), project("20260102-100000", 2)});
        bytes.replace("\"name\":\"Neubau\"", "\"name\":\"Neubau\",\"zukunft\":" + huge);
        givenFile(bytes);
        ProjectStore store;
        EXPECT_FALSE(store.ladeFehler()) << huge.constData();
        EXPECT_EQ(ids(store), (std::vector<QString>{"20260102-100000", "20260101-100000"})) << huge.constData();
        EXPECT_EQ(store.project("20260101-100000")->name, "Neubau");
    }
}

// Text with a lone surrogate escape can arrive from any peer: it reads as
// U+FFFD, and saving keeps everything else of the file.
TEST_F(ProjectStoreTest, ALoneSurrogateKeepsTheStoreReadable)
{
    QByteArray bytes = projectsJson({project("20260101-100000", 1, "Neubau"), project("20260102-100000", 2, "Umbau")});
    bytes.replace("\"name\":\"Neubau\"", R"("name":"Neu\ud800bau","zukunft":"\udc00")");
    givenFile(bytes);
    ProjectStore store;
    ASSERT_FALSE(store.ladeFehler()) << store.ladeFehler()->toStdString();
    const QString neubau = QStringLiteral("Neu") + QChar(0xFFFD) + QStringLiteral("bau");
    EXPECT_EQ(*store.project("20260101-100000"), project("20260101-100000", 1, neubau));

    // The other project is changed, so the save also has to write the one with the replaced
    // character.
    Project umbau = *store.project("20260102-100000");
    umbau.name = QStringLiteral("Umbau 2");
    store.update(umbau);
    store.flush();
    ProjectStore wieder;
    ASSERT_FALSE(wieder.ladeFehler());
    EXPECT_EQ(wieder.projects(), store.projects());
    EXPECT_EQ(wieder.project("20260102-100000")->name, "Umbau 2");
}

// The Base64 text of documents is written back as it was read, also where
// it is no clean Base64, when the project around it is saved again.
TEST_F(ProjectStoreTest, DocumentTextKeepsItsBytesThroughALoadAndASave)
{
    // Plain Base64, Base64 with an escaped line break, and text that is no Base64 at all. They are
    // written with the escapes the saved file must show, because it is searched for exactly these
    // bytes.
    const std::vector<QByteArray> texte{R"("SW5oYWx0")", R"("SW5o\nYWx0")", R"("Ä€ \"\\ \u0001")"};
    Project neubau = project("20260101-100000", 2, "Neubau");
    // Each document first holds only its index, "0" to "2", as a placeholder. The loop below swaps
    // it for the raw JSON text, so encodeJson() cannot reshape the text before the load.
    for (std::size_t i = 0; i < texte.size(); ++i)
        neubau.dokumente.push_back(ProjektDokument{.name = QStringLiteral("d.pdf"), .dateiBase64 = QByteArray::number(qulonglong(i))});
    QByteArray bytes = projectsJson({neubau, project("20260102-100000", 1, "Umbau")});
    for (std::size_t i = 0; i < texte.size(); ++i)
        bytes.replace(R"("dateiBase64":")" + QByteArray::number(qulonglong(i)) + '"', R"("dateiBase64":)" + texte[i]);
    givenFile(bytes);

    ProjectStore store;
    ASSERT_FALSE(store.ladeFehler());
    Project geaendert = *store.project("20260101-100000");
    ASSERT_EQ(geaendert.dokumente.size(), texte.size());
    // In memory the escape has become a real line break; only the file holds it as two characters.
    EXPECT_EQ(geaendert.dokumente[1].dateiBase64, "SW5o\nYWx0");
    geaendert.name = QStringLiteral("Neubau 2");
    store.update(geaendert);
    store.flush();

    const QByteArray gespeichert = test::fileBytes(Paths::projectsFile());
    ASSERT_TRUE(gespeichert.contains("Neubau 2"));
    for (const QByteArray& text : texte)
        EXPECT_TRUE(gespeichert.contains(R"("dateiBase64":)" + text)) << text.toStdString();
    ProjectStore wieder;
    const auto neu = wieder.project("20260101-100000");
    ASSERT_TRUE(neu && neu->dokumente.size() == texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i)
        EXPECT_EQ(neu->dokumente[i].dateiBase64, geaendert.dokumente[i].dateiBase64) << i;
}

// Only a regular file is opened: a FIFO would block the start, a device
// would read as empty or without end.
TEST_F(ProjectStoreTest, WhatIsNoRegularFileIsUnreadableAndLocksSaving)
{
    const QByteArray path = QFile::encodeName(Paths::projectsFile());
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"folder", [&] { return QDir().mkpath(Paths::projectsFile()); }},
        {"fifo", [&] { return ::mkfifo(path.constData(), 0600) == 0; }},
        {"device", [&] { return ::symlink("/dev/null", path.constData()) == 0; }},
    };
    for (const auto& [what, make] : cases) {
        // Clears what the last case made, since mkfifo() and symlink() fail on a name that exists.
        // They create no parent folder either, so the data folder has to be made again.
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        ASSERT_TRUE(make()) << what;
        ProjectStore store;
        EXPECT_EQ(store.ladeFehler(), "projects.json ist vorhanden, aber nicht lesbar.") << what;
        store.create(QStringLiteral("Neu"));
        store.flush();
        // isFile() follows the link, and /dev/null is no regular file. True would mean that a save
        // had put a file in this place.
        EXPECT_FALSE(QFileInfo(Paths::projectsFile()).isFile()) << what << ": nothing written over it";
    }
}

TEST_F(ProjectStoreTest, UpdateRenumbersMarksReplacesInPlaceSavesAndCounts)
{
    givenProjects({project("a", 20, "Neubau Schule Nord"), project("b", 10)});
    ProjectStore store;
    QSignalSpy counted(&store, &ProjectStore::changeCounterChanged);

    Project edited = *store.project(QStringLiteral("a"));
    edited.aufgaben.push_back(ProjektAufgabe{.id = QUuid::createUuid(), .titel = QStringLiteral("Ausschreibung")});
    store.update(edited);

    const Project& stored = store.projects()[0];
    EXPECT_TRUE(stored.syncDirty);
    // The first letters of Neubau, Schule and Nord.
    EXPECT_EQ(stored.kuerzel, "NSN");
    EXPECT_EQ(stored.aufgaben[0].nummer, 1);
    EXPECT_EQ(edited.aufgaben[0].nummer, 0); // the caller's copy stays as it was
    EXPECT_FALSE(edited.syncDirty);
    EXPECT_EQ(ids(store), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(store.changeCounter(), 1);
    EXPECT_EQ(counted.count(), 1);

    store.flush();
    ProjectStore reloaded;
    EXPECT_TRUE(reloaded.projects() == store.projects());
}

TEST_F(ProjectStoreTest, UnknownIdChangesWritesAndCountsNothing)
{
    givenProjects({project("a", 1)});
    ProjectStore store;
    store.update(project("unbekannt", 1));
    store.flush();
    EXPECT_EQ(ids(store), (std::vector<QString>{"a"}));
    EXPECT_EQ(store.changeCounter(), 0);
    EXPECT_EQ(store.writer().finishedCount(), 0);
    // An unset id and an unknown one both give a null pointer, so a caller has to check before
    // using the result.
    EXPECT_EQ(store.project(std::nullopt), nullptr);
    EXPECT_EQ(store.project(QStringLiteral("unbekannt")), nullptr);
}

TEST_F(ProjectStoreTest, WithTwoProjectsOfOneIdTheFirstIsUsedAndRemoveTakesBoth)
{
    // The first x is the newer one, with 20 against 10, so it also comes first after sorting.
    givenProjects({project("x", 20, "Erster"), project("x", 10, "Zweiter"), project("y", 5)});
    ProjectStore store;
    EXPECT_EQ(store.project(QStringLiteral("x"))->name, "Erster");

    Project renamed = *store.project(QStringLiteral("x"));
    renamed.name = QStringLiteral("Erster, umbenannt");
    store.update(renamed);
    Project fromServer = project("x", 20, "Vom Server");
    // Replaces the first x with the server's copy exactly as it is and leaves the second alone.
    store.applyFromSync(fromServer);
    EXPECT_EQ(store.projects()[0], fromServer);
    EXPECT_EQ(store.projects()[1].name, "Zweiter");

    SessionStore sessions;
    // Only the id of the given project matters: its name and time match neither x, and still both
    // go.
    store.remove(project("x", 0), sessions);
    EXPECT_EQ(ids(store), (std::vector<QString>{"y"}));
}

TEST_F(ProjectStoreTest, RemoveUnlinksEveryMeetingThroughTheSessionStore)
{
    givenProjects({project("p", 1), project("q", 2)});
    ProjectStore store;
    SessionStore sessions;
    for (const char* id : {"20260101-100000", "20260102-100000", "20260103-100000", "20260104-100000"}) {
        Session s;
        s.id = QString::fromLatin1(id);
        s.projectId = QString::fromLatin1(id == QByteArray("20260104-100000") ? "q" : "p");
        // Meetings put in through sync are not counted, so the 3 below comes from the unlinking
        // alone.
        sessions.applyFromSync(s);
    }
    const qint64 projectCount = store.changeCounter();

    store.remove(project("p", 0), sessions);
    store.flush();
    sessions.flush();

    EXPECT_EQ(sessions.changeCounter(), 3);
    // Removing a project does not raise the project counter; the three unlinked meetings are
    // counted in their own store.
    EXPECT_EQ(store.changeCounter(), projectCount);
    EXPECT_EQ(sessions.sessions().size(), 4u);
    for (const auto& s : sessions.sessions())
        EXPECT_EQ(s.projectId, s.id == "20260104-100000" ? std::optional<QString>("q") : std::nullopt);
    // Read by a new store, so the removal has reached the file.
    EXPECT_EQ(ids(ProjectStore()), (std::vector<QString>{"q"}));
}

TEST_F(ProjectStoreTest, CreateAndSyncPutProjectsInFront)
{
    givenProjects({project("alt", 100)});
    ProjectStore store;
    // The id is made from this time: 5 March 2026, 14:30:07 gives 20260305-143007.
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 7)));
    const Project created = store.create(QStringLiteral(" Neubau "));
    EXPECT_EQ(created.id, "20260305-143007");
    // The name is stored as given, with its blanks.
    EXPECT_EQ(created.name, " Neubau ");
    EXPECT_EQ(created.createdAt, Date::now());
    EXPECT_TRUE(created.syncDirty);
    EXPECT_FALSE(created.serverVersion);
    EXPECT_EQ(created.kuerzel, ""); // no numbering at creation
    EXPECT_EQ(store.changeCounter(), 1);

    store.applyFromSync(project("sehr alt", 1));
    // New entries go in front whatever their time: "sehr alt" has 1 and still stands before "alt"
    // with 100. Sorting by time belongs to loading.
    EXPECT_EQ(ids(store), (std::vector<QString>{"sehr alt", "20260305-143007", "alt"}));
    EXPECT_EQ(store.changeCounter(), 1);

    // Two more in the same second (one id taken by sync already) get the next free seconds.
    store.applyFromSync(project("20260305-143008", 2));
    // The clock still stands at 14:30:07. Second 07 belongs to the first project and 08 to the
    // synced one, so this gets 09 and the next one 10.
    EXPECT_EQ(store.create(QStringLiteral("Zweites")).id, "20260305-143009");
    EXPECT_EQ(store.create(QStringLiteral("Drittes")).id, "20260305-143010");
    EXPECT_EQ(store.project(QStringLiteral("20260305-143007"))->name, " Neubau ");
}

TEST_F(ProjectStoreTest, FailedSaveIsShownKeepsTheChangeAndTheNextSaveWritesIt)
{
    givenProjects({project("a", 1)});
    ProjectStore store;
    QSignalSpy shown(&store, &ProjectStore::speicherFehlerChanged);
    // A folder where the file belongs: every write fails, also for root.
    ASSERT_TRUE(QFile::remove(Paths::projectsFile()));
    // The inner folder keeps the outer one from being empty, so it cannot be removed as an empty
    // folder to make room for the file.
    ASSERT_TRUE(QDir().mkpath(Paths::projectsFile() + QStringLiteral("/drin")));

    Project geaendert = store.projects()[0];
    geaendert.budgetPT = 7;
    store.update(geaendert);
    store.flush();
    EXPECT_TRUE(store.speicherFehlerText().startsWith("projects.json konnte nicht gespeichert werden"));
    EXPECT_EQ(store.property("speicherFehler").toString(), store.speicherFehlerText());
    EXPECT_EQ(store.changeCounter(), 1); // the change stays in memory and counts
    EXPECT_EQ(store.projects()[0].budgetPT, 7);

    // Removes the obstacle. The next update() then saves the whole list, with the new value in
    // place of the one that failed to reach the disk.
    ASSERT_TRUE(QDir(Paths::projectsFile()).removeRecursively());
    Project mended = store.projects()[0];
    mended.budgetPT = 12.5;
    store.update(mended);
    store.flush();
    EXPECT_FALSE(store.speicherFehler());
    // One signal when the error appeared and one when it was cleared.
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(ProjectStore().projects()[0].budgetPT, 12.5);
}

TEST_F(ProjectStoreTest, BusyIsKeptInMemoryOnly)
{
    ProjectStore store;
    QSignalSpy changed(&store, &ProjectStore::busyChanged);
    store.setBusy(QStringLiteral("a"), true);
    // Setting the same state again is no change and sends no signal, so the three calls give two
    // signals.
    store.setBusy(QStringLiteral("a"), true);
    EXPECT_TRUE(store.busy().contains("a"));
    store.setBusy(QStringLiteral("a"), false);
    EXPECT_TRUE(store.busy().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    // Being busy is no change to a project, so it must not count as one.
    EXPECT_EQ(store.changeCounter(), 0);
}

} // namespace
} // namespace kx
