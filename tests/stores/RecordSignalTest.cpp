/*
 * Checks which record ids the stores name when they signal an insertion, a change or a removal.
 * Spies are attached to a store, its changing methods are called, and the number of signals and
 * the ids in them are compared. What counts is the effect on the store: adding a known id is a
 * change, while a synced record with an unknown id is an insertion. One test goes across two
 * stores, where removing a project also changes the meetings linked to it, and there the order of
 * the flushes matters.
 */
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx {
namespace {

Session meeting(const QString& id, std::optional<QString> projectId = std::nullopt)
{
    Session s;
    s.id = id;
    s.title = QStringLiteral("Besprechung ") + id;
    s.status = SessionStatus::recorded;
    s.projectId = std::move(projectId);
    return s;
}

// Reads the id list from the first argument of one emission. call must be below spy.count(), which
// is why the tests assert the count before they look at the ids.
QStringList ids(const QSignalSpy& spy, int call)
{
    return spy.at(call).at(0).toStringList();
}

class RecordSignalTest : public test::IsolatedTest {};

TEST_F(RecordSignalTest, SessionPathsNameTheirRecord)
{
    SessionStore store;
    QSignalSpy inserted(&store, &Store::recordsInserted);
    QSignalSpy changed(&store, &Store::recordsChanged);
    QSignalSpy removed(&store, &Store::recordsRemoved);

    store.add(meeting(QStringLiteral("20260301-100000")));
    store.add(meeting(QStringLiteral("20260301-100000"))); // same id: a replacement
    // Built anew rather than fetched from the store; the equal id is enough for update() to find
    // the record.
    Session edited = meeting(QStringLiteral("20260301-100000"));
    edited.notes = QStringLiteral("neu");
    store.update(edited);
    store.update(meeting(QStringLiteral("unbekannt")));
    // The sync path signals like a local one: the id is not in the store yet, so this is the
    // second insertion.
    store.applyFromSync(meeting(QStringLiteral("20260302-090000")));
    // This object lacks the note stored above, so the record is matched by its id and not by its
    // content.
    store.remove(meeting(QStringLiteral("20260301-100000")));
    store.remove(meeting(QStringLiteral("unbekannt")));

    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(ids(inserted, 0), QStringList{"20260301-100000"});
    EXPECT_EQ(ids(inserted, 1), QStringList{"20260302-090000"});
    ASSERT_EQ(changed.count(), 2); // the unknown id changes nothing and says nothing
    // Index 0 belongs to the replacing add, index 1 to the update.
    EXPECT_EQ(ids(changed, 1), QStringList{"20260301-100000"});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(ids(removed, 0), QStringList{"20260301-100000"});
}

TEST_F(RecordSignalTest, ProjectPathsNameTheirRecord)
{
    ProjectStore projects;
    SessionStore sessions;
    QSignalSpy inserted(&projects, &Store::recordsInserted);
    QSignalSpy changed(&projects, &Store::recordsChanged);
    QSignalSpy removed(&projects, &Store::recordsRemoved);

    Project p = projects.create(QStringLiteral("Neubau"));
    p.name = QStringLiteral("Neubau Nord");
    projects.update(p);
    Project sync = p;
    // With another id the copy is a record of its own to the store, so taking it over inserts it
    // and leaves p alone.
    sync.id = QStringLiteral("20250101-000000");
    projects.applyFromSync(sync);
    projects.remove(p, sessions);

    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(ids(inserted, 0), QStringList{p.id});
    EXPECT_EQ(ids(inserted, 1), QStringList{sync.id});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(ids(changed, 0), QStringList{p.id});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(ids(removed, 0), QStringList{p.id});
}

// Removing a project has to clear the link in each of its meetings, yet cost the session store a
// single write and a single signal, however many meetings are affected.
TEST_F(RecordSignalTest, DeletingAProjectUnlinksItsMeetingsWithOneSaveAndOneSignal)
{
    ProjectStore projects;
    SessionStore sessions;
    const Project p = projects.create(QStringLiteral("Neubau"));
    // Added from oldest to newest, so the store order expected below is the reverse of this list.
    for (const char* id : {"20260301-100000", "20260301-110000", "20260301-120000"})
        sessions.add(meeting(QString::fromLatin1(id), p.id));
    // Linked to another project: it must keep its link and stay out of the signal and the count.
    sessions.add(meeting(QStringLiteral("20260301-130000"), QStringLiteral("anderes")));
    // Writes out the additions first; otherwise their save could mix with the one counted below.
    sessions.flush();
    const qint64 writesBefore = sessions.writer().finishedCount();
    const qint64 countBefore = sessions.changeCounter();
    const qint64 projectCountBefore = projects.changeCounter();

    // The spies start only now, so the additions above are not among their counts.
    QSignalSpy changed(&sessions, &Store::recordsChanged);
    QSignalSpy counted(&sessions, &Store::changeCounterChanged);
    QSignalSpy listChanged(&sessions, &SessionStore::sessionsChanged);
    projects.remove(p, sessions);
    projects.flush(); // the meetings let go once the project's removal is written
    // Has to follow the flush of the projects: before that the meetings are still linked, and
    // there would be no change to write.
    sessions.flush();

    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(ids(changed, 0),
              (QStringList{"20260301-120000", "20260301-110000", "20260301-100000"})); // store order, newest first
    EXPECT_EQ(listChanged.count(), 1);
    // One emission even though the counter rises by three.
    EXPECT_EQ(counted.count(), 1);
    EXPECT_EQ(sessions.changeCounter(), countBefore + 3); // each meeting counts for the sync
    // The removal does not raise the project store's own counter; only the unlinked meetings
    // count.
    EXPECT_EQ(projects.changeCounter(), projectCountBefore);
    EXPECT_EQ(sessions.writer().finishedCount(), writesBefore + 1);

    for (const auto& s : sessions.sessions()) {
        if (s.id == QStringLiteral("20260301-130000"))
            EXPECT_EQ(s.projectId, QStringLiteral("anderes"));
        else
            EXPECT_FALSE(s.projectId.has_value()) << s.id.toStdString();
        // Holds for the meeting of the other project too, so this mark alone does not tell which
        // meetings were unlinked.
        EXPECT_TRUE(s.syncDirty);
    }
    // A second store reads the file afresh and must arrive at the same meetings in the same order.
    SessionStore reread;
    EXPECT_EQ(reread.sessions(), sessions.sessions());
}

TEST_F(RecordSignalTest, PeoplePathsNamePersonsByUpperCaseUuid)
{
    PersonStore pool;
    QSignalSpy inserted(&pool, &Store::recordsInserted);
    QSignalSpy changed(&pool, &Store::recordsChanged);
    QSignalSpy removed(&pool, &Store::recordsRemoved);

    Person person;
    person.id = QUuid::createUuid();
    person.name = QStringLiteral("Ada");
    // An unknown person is inserted by update(), unlike a session, where updating an unknown id
    // does nothing. The second call finds the id and is a change.
    pool.update(person);
    person.name = QStringLiteral("Ada L.");
    pool.update(person);
    pool.removePerson(person.id);
    // A fresh id that no person has: no signal follows, so the removal count stays at one.
    pool.removePerson(QUuid::createUuid());

    // QUuid gives lower-case text, by default in braces; the signals carry it without braces and
    // in upper case.
    const QString text = person.id.toString(QUuid::WithoutBraces).toUpper();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(ids(inserted, 0), QStringList{text});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(ids(changed, 0), QStringList{text});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(ids(removed, 0), QStringList{text});
    EXPECT_TRUE(pool.personen().empty());
}

} // namespace
} // namespace kx
