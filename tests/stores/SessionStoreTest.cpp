/*
 * Drives the SessionStore mostly from hand-written JSON and compares what it holds in memory with
 * the bytes left on disk. The store loads in its constructor, so the file has to be in place
 * before, and saved results are read only after flush(). Loading is checked for duplicates,
 * repairs, derived states and titles; after it come the rules for counting and marking changes,
 * for deleting a meeting's folder and for locking the store when the file is damaged. Several
 * tests open a second store on the same file to see what was really kept.
 */
#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "stores/SessionStore.h"
#include "StoreTestFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx {
namespace {

// One entry of sessions.json as the file holds it.
QByteArray entry(const char* id, const char* status, double createdAt, const char* title = "Besprechung",
                 const char* analysisTitel = nullptr)
{
    // The texts go in without escaping, so they must not contain quotes or backslashes.
    QByteArray e = QByteArray(R"({"id":")") + id + R"(","title":")" + title + R"(","createdAt":)"
        + QByteArray::number(createdAt) + R"(,"status":")" + status + R"(","duration":60)";
    // Null leaves the analysis out altogether, while an empty string writes an analysis with an
    // empty title.
    if (analysisTitel)
        e += QByteArray(R"(,"analysis":{"titel":")") + analysisTitel + R"("})";
    return e + "}";
}

QByteArray file(std::initializer_list<QByteArray> entries)
{
    QByteArray out = "[";
    // The size exceeds 1 once something follows the bracket, so the comma is left out only before
    // the first entry. No entries give "[]".
    for (const auto& e : entries)
        out += (out.size() > 1 ? "," : "") + e;
    return out + "]";
}

// The title consists of "Aufnahme " and the session's own id, the form that counts as a default
// title on loading. createdAt is 0 unless given, so such sessions tie on date.
Session newSession(const QString& id, double createdAt = 0)
{
    Session s;
    s.id = id;
    s.title = QStringLiteral("Aufnahme ") + id;
    s.createdAt = Date{createdAt};
    s.status = SessionStatus::recorded;
    return s;
}

class SessionStoreTest : public test::IsolatedTest {
protected:
    QString sessionsPath() const { return Paths::stateFile(); }
    void givenFile(const QByteArray& bytes) { ASSERT_TRUE(test::writeFileBytes(sessionsPath(), bytes)); }
};

TEST_F(SessionStoreTest, DuplicateIdsCollapseToTheFirstEntryOfHighestRank)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        const char* keptTitle;
        SessionStatus keptStatus;
    };
    // Each pair appears in both orders where rank decides. The last two rows show that recording
    // and error rank alike, so the first entry wins either way. Ranking uses the state as stored:
    // were recording turned into recorded beforehand, it would beat the error in the last row. The
    // repair to recorded comes only after the choice.
    const Case cases[] = {
        {"transcribed vor analyzed", "transcribed", "analyzed", "zweiter", SessionStatus::analyzed},
        {"analyzed vor transcribed", "analyzed", "transcribed", "erster", SessionStatus::analyzed},
        {"gleicher Status", "recorded", "recorded", "erster", SessionStatus::recorded},
        {"error vor recorded", "error", "recorded", "zweiter", SessionStatus::recorded},
        {"recorded vor error", "recorded", "error", "erster", SessionStatus::recorded},
        {"recording vor error", "recording", "error", "erster", SessionStatus::recorded},
        {"error vor recording", "error", "recording", "erster", SessionStatus::error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second entry has the later date, which must not help it: only rank and position
        // decide.
        givenFile(file({entry("20260101-100000", c.first, 10, "erster"),
                        entry("20260101-100000", c.second, 20, "zweiter")}));
        SessionStore store;
        ASSERT_EQ(store.sessions().size(), 1u);
        EXPECT_EQ(store.sessions()[0].title, c.keptTitle);
        EXPECT_EQ(store.sessions()[0].status, c.keptStatus);
    }
}

TEST_F(SessionStoreTest, FileWithOnlyADuplicateIsNotWrittenAtStart)
{
    const QByteArray bytes = file({entry("20260101-100000", "analyzed", 10), entry("20260101-100000", "recorded", 10)});
    givenFile(bytes);
    {
        // The store is gone before the file is read, so a write at destruction would show up as
        // well.
        SessionStore store;
        EXPECT_EQ(store.sessions().size(), 1u);
    }
    EXPECT_EQ(test::fileBytes(sessionsPath()), bytes);
    // No write also means no backup.
    EXPECT_FALSE(QFileInfo::exists(QDir(dataDir()).filePath("sessions.bak.json")));
}

TEST_F(SessionStoreTest, InterruptedRecordingAndDuplicateLoadRepairedAndAreWrittenOnce)
{
    // The interrupted recording is what causes the write here; as the test above shows, a
    // duplicate alone does not.
    const QByteArray bytes = file({entry("20260101-100000", "recording", 10),
                                   entry("20260102-100000", "transcribed", 20),
                                   entry("20260102-100000", "analyzed", 20)});
    givenFile(bytes);
    SessionStore store;
    store.flush();

    ASSERT_EQ(store.sessions().size(), 2u);
    EXPECT_EQ(store.sessions()[0].id, "20260102-100000"); // newest first
    EXPECT_EQ(store.sessions()[1].status, SessionStatus::recorded);
    // The repair is no edit by the user: it neither marks the meeting for the sync nor raises the
    // counter.
    EXPECT_FALSE(store.sessions()[1].syncDirty);
    EXPECT_EQ(store.changeCounter(), 0);
    EXPECT_EQ(store.writer().finishedCount(), 1);
    // The backup holds the bytes from before the repair, including the duplicate.
    EXPECT_EQ(test::fileBytes(QDir(dataDir()).filePath("sessions.bak.json")), bytes);

    SessionStore reloaded;
    EXPECT_TRUE(reloaded.sessions() == store.sessions());
    reloaded.flush();
    EXPECT_EQ(reloaded.writer().finishedCount(), 0); // nothing left to repair
}

TEST_F(SessionStoreTest, DefaultTitleGivesWayToTheAnalysisTitle)
{
    // Three cases: the default title with its own id is replaced by the analysis title; an empty
    // title beside an empty analysis title stays empty; a title that carries a different session's
    // id counts as chosen and stays.
    givenFile(file({entry("20260101-100000", "analyzed", 30, "Aufnahme 20260101-100000", "Kickoff Nordbau"),
                     entry("20260102-100000", "analyzed", 20, "", ""),
                     entry("20260103-100000", "analyzed", 10, "Aufnahme 20260101-100000", "Fremder Titel")}));
    SessionStore store;
    ASSERT_EQ(store.sessions().size(), 3u);
    EXPECT_EQ(store.sessions()[0].title, "Kickoff Nordbau");
    EXPECT_EQ(store.sessions()[1].title, "");
    EXPECT_EQ(store.sessions()[2].title, "Aufnahme 20260101-100000"); // another session's id: no default title
}

// Older versions stored "error" after any failed run, even beside a
// transcript or an analysis; such a meeting reads as what it holds, and the
// file stays as it was until the meeting itself changes.
TEST_F(SessionStoreTest, AMeetingStoredAsFailedBesideItsDataReadsAsWhatItHolds)
{
    const QByteArray segment = R"("segments":[{"start":0,"end":2,"text":"Guten Tag"}])";
    const QByteArray analyse = R"("analysis":{"titel":"Jour fixe","summary":"Besprochen."})";
    // Builds an entry stored as failed, with optional further fields. The comma is added only if
    // there are any, to keep the JSON valid.
    const auto fehler = [](const char* id, const QByteArray& mehr) {
        return QByteArray(R"({"id":")") + id + R"(","title":"Besprechung","createdAt":10,"status":"error","duration":60)"
            + (mehr.isEmpty() ? "" : "," + mehr) + "}";
    };
    // The four combinations: transcript and analysis, transcript only, analysis only, neither. An
    // analysis outweighs a transcript and counts even without one.
    const QByteArray bytes = file({fehler("20260101-100000", segment + "," + analyse),
                                   fehler("20260102-100000", segment),
                                   fehler("20260103-100000", analyse),
                                   fehler("20260104-100000", {})});
    givenFile(bytes);
    SessionStore store;
    store.flush();
    const auto status = [&](const char* id) { return store.session(id)->status; };
    EXPECT_EQ(status("20260101-100000"), SessionStatus::analyzed);
    EXPECT_EQ(status("20260102-100000"), SessionStatus::transcribed);
    EXPECT_EQ(status("20260103-100000"), SessionStatus::analyzed);
    EXPECT_EQ(status("20260104-100000"), SessionStatus::error) << "nothing came of it";
    EXPECT_FALSE(store.session("20260101-100000")->syncDirty);
    // The states above exist only in memory; reading them differently is no reason to write, even
    // on flush().
    EXPECT_EQ(test::fileBytes(sessionsPath()), bytes);

    // A duplicate entry of the older form ranks by what it holds.
    givenFile(file({entry("20260101-100000", "transcribed", 10, "erster"), fehler("20260101-100000", analyse)}));
    // Ranked by its stored error the second entry would lose to the transcribed one; ranked by the
    // analysis it holds, it wins.
    SessionStore zweiter;
    ASSERT_EQ(zweiter.sessions().size(), 1u);
    EXPECT_EQ(zweiter.sessions()[0].status, SessionStatus::analyzed);
}

// Follows the counter through each path: two additions make 2, a replacing add 3, an update of an
// unknown id and a record from the sync leave it at 3, and a local edit makes 4.
TEST_F(SessionStoreTest, AddUpdateAndSyncTakeOverMarkAndCountAsTheirPathSays)
{
    SessionStore store;
    QSignalSpy counted(&store, &SessionStore::changeCounterChanged);
    store.add(newSession("20260101-100000"));
    store.add(newSession("20260102-100000"));
    // Both have the same date, so the one added last stands in front.
    EXPECT_EQ(store.sessions()[0].id, "20260102-100000");

    Session changed = store.sessions()[1];
    changed.title = QStringLiteral("Umbenannt");
    store.add(changed);
    EXPECT_EQ(store.sessions()[1].title, "Umbenannt"); // replaced in its place
    EXPECT_EQ(store.changeCounter(), 3);

    Session unknown = newSession("20990101-000000");
    store.update(unknown);
    EXPECT_EQ(store.sessions().size(), 2u);
    EXPECT_EQ(store.changeCounter(), 3);

    Session fromServer = newSession("20260103-100000");
    fromServer.serverVersion = 7;
    store.applyFromSync(fromServer);
    EXPECT_EQ(store.sessions()[0], fromServer); // not marked
    EXPECT_EQ(store.changeCounter(), 3);
    // One signal for each counted change, and none for the ignored update or the synced record.
    EXPECT_EQ(counted.count(), 3);

    Session edited = store.sessions()[0];
    edited.notes = QStringLiteral("Notiz");
    store.update(edited);
    EXPECT_TRUE(store.sessions()[0].syncDirty);
    EXPECT_EQ(store.changeCounter(), 4);

    store.flush();
    SessionStore reloaded;
    // All three meetings share the date 0, so this also checks that their order survives the file.
    EXPECT_TRUE(reloaded.sessions() == store.sessions());
}

// The id becomes part of a path that is deleted with its content. Only an id in the recorder's own
// form may lead to that; with other ids the meeting goes but no folder does.
TEST_F(SessionStoreTest, RemoveDeletesTheMeetingFolderOnlyForARecorderId)
{
    const QString recordings = Paths::dataDir();
    ASSERT_TRUE(test::writeFileBytes(QDir(recordings).filePath("20260101-100000/audio.wav"), "RIFF"));
    ASSERT_TRUE(test::writeFileBytes(QDir(recordings).filePath("behalten/audio.wav"), "RIFF"));
    ASSERT_TRUE(test::writeFileBytes(QDir(dataDir()).filePath("fremd/datei.txt"), "bleibt"));

    SessionStore store;
    store.add(newSession("20260101-100000"));
    store.add(newSession("behalten"));
    store.add(newSession("../fremd"));
    // Starts like a recorder id and then climbs out of the folder, so checking only the beginning
    // of the id would not be enough.
    store.add(newSession("20260101-100000/../../fremd"));
    const qint64 before = store.changeCounter();

    // The last id was never added; removing it must do nothing.
    for (const char* id : {"behalten", "../fremd", "20260101-100000/../../fremd", "20260101-100000", "20260202-100000"})
        store.remove(newSession(id));
    store.flush();

    EXPECT_TRUE(store.sessions().empty());
    EXPECT_FALSE(QFileInfo::exists(QDir(recordings).filePath("20260101-100000")));
    EXPECT_TRUE(QFileInfo::exists(QDir(recordings).filePath("behalten/audio.wav")));
    EXPECT_TRUE(QFileInfo::exists(QDir(dataDir()).filePath("fremd/datei.txt")));
    // Removals do not raise the counter.
    EXPECT_EQ(store.changeCounter(), before);
    // All four meetings have left the file, including those whose folders stay.
    EXPECT_EQ(test::fileBytes(sessionsPath()), "[]");
}

// Audio and minutes go only once sessions.json no longer names the
// meeting: a write that fails, or saving locked by a damaged file, keeps
// them, so that a crash or the next start finds the meeting whole.
TEST_F(SessionStoreTest, AMeetingsFolderGoesOnlyOnceTheFileNoLongerNamesIt)
{
    const QByteArray id = "20260101-100000";
    const QString audio = QDir(Paths::dataDir()).filePath(QString::fromLatin1(id) + "/audio.wav");
    ASSERT_TRUE(test::writeFileBytes(audio, "RIFF"));
    {
        SessionStore store;
        store.add(newSession(QString::fromLatin1(id)));
        store.flush();
        {
            // Makes writes of sessions.json fail with a full disk until the block ends, so the
            // flush after it can succeed.
            const AtomicFileFault voll(ENOSPC, QStringLiteral("sessions.json"));
            store.remove(newSession(QString::fromLatin1(id)));
            store.flush();
            ASSERT_TRUE(store.speicherFehler());
            // The old file still names the meeting, so its audio must still be there.
            ASSERT_TRUE(test::fileBytes(sessionsPath()).contains(id));
            EXPECT_TRUE(QFileInfo::exists(audio));
        }
        store.flush(); // made again, now it succeeds
        ASSERT_FALSE(store.speicherFehler());
        EXPECT_FALSE(test::fileBytes(sessionsPath()).contains(id));
        // The whole folder is gone, not only the audio file.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(audio).path()));
    }

    // The folder was deleted above and is needed again for the second case.
    ASSERT_TRUE(test::writeFileBytes(audio, "RIFF"));
    // The second entry lacks required fields, which makes the file count as damaged and locks
    // saving.
    givenFile(file({entry(id.constData(), "recorded", 10), R"({"id":"ohne Titel"})"}));
    SessionStore gesperrt;
    ASSERT_TRUE(gesperrt.ladeFehler());
    gesperrt.remove(newSession(QString::fromLatin1(id)));
    gesperrt.flush();
    // With saving locked the file goes on naming the meeting, so flush() must not release the
    // folder either.
    EXPECT_TRUE(QFileInfo::exists(audio));
}

TEST_F(SessionStoreTest, DamagedFileLocksTheStoreWithItsText)
{
    // One good entry beside one incomplete entry: a single unreadable one is enough to lock the
    // whole store.
    const QByteArray bytes = file({entry("20260101-100000", "recorded", 10), R"({"id":"ohne Titel"})"});
    givenFile(bytes);
    SessionStore store;
    ASSERT_TRUE(store.ladeFehler());
    // Checked as a beginning and an end, because the name of the saved copy has a varying part in
    // between.
    EXPECT_TRUE(store.ladeFehler()->startsWith("sessions.json konnte nicht gelesen werden. Gesichert: sessions.beschaedigt-"));
    EXPECT_TRUE(store.ladeFehler()->endsWith(".json. Bearbeitung gesperrt, damit nichts überschrieben wird."));

    store.add(newSession("20260102-100000"));
    store.flush();
    // The addition still counts in memory; the lock only keeps it from reaching the file.
    EXPECT_EQ(store.changeCounter(), 1);
    EXPECT_EQ(test::fileBytes(sessionsPath()), bytes);
}

} // namespace
} // namespace kx
