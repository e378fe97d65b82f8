/*
 * Runs recorded meetings through sync against a test server: first upload, arrival on a second
 * workstation, conflict, refused write and unreadable document. The audio location belongs to the
 * workstation, so it stays out of what is sent and has to survive when the server's state replaces
 * the local one. A conflict takes the server's meeting after a backup of the local one and leaves
 * no entry in the engine. Cases first bring both sides to a known version, then change one or both
 * and check the next run.
 */
#include "SyncArbeitsplatz.h"

#include "sync/SyncDokumente.h"

#include <QFile>

namespace kx::test {
namespace {

// Has an audio location but no segments, notes or analysis, so a case that needs an upload must
// add content itself. The .caf path is only a value; no file is created for it.
Session aufnahme(const QString& id, const QString& titel)
{
    Session s;
    s.id = id;
    s.title = titel;
    s.status = SessionStatus::recorded;
    s.audioURL = QUrl::fromLocalFile(QStringLiteral("/aufnahmen/") + id + QStringLiteral(".caf"));
    return s;
}

const QString sid = QStringLiteral("20260305-090000");

TEST_F(SyncLaufTest, AMeetingGoesUpOnlyOnceItHasContent)
{
    a->sessions->add(aufnahme(sid, QStringLiteral("Jour fixe")));
    a->sync();
    EXPECT_TRUE(server->sessionIds().isEmpty());
    // The version stays unset, not 0, until the meeting has been uploaded.
    EXPECT_FALSE(a->sessions->session(sid)->serverVersion);

    Session s = *a->sessions->session(sid);
    s.segments.push_back({0, 2, QStringLiteral("Guten Morgen")});
    a->sessions->update(s);
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(server->sessionVersion(sid), 1);
    EXPECT_EQ(a->sessions->session(sid)->serverVersion, 1);
    EXPECT_FALSE(a->sessions->session(sid)->syncDirty);
    EXPECT_EQ(a->sessions->session(sid)->audioURL, s.audioURL);
    // Searches the whole document for the file ending, so the audio path would be found in
    // whatever field it stood.
    EXPECT_FALSE(server->sessionJson(sid).contains(QStringLiteral(".caf")));

    // B takes it in at the front, without an audio location and without a line.
    b->sessions->add(aufnahme(QStringLiteral("20260305-080000"), QStringLiteral("Eigene")));
    b->sync();
    EXPECT_EQ(b->engine->status(), QStringLiteral("Synchron"));
    const Session& aufB = b->sessions->sessions().front();
    EXPECT_EQ(aufB.id, sid);
    EXPECT_FALSE(aufB.audioURL);
    EXPECT_FALSE(aufB.syncDirty);
    EXPECT_EQ(aufB.segments, s.segments);
}

// The second of three meetings on the server does not decode: the area ends
// with the reader's German text, and the meeting is not taken in, unlike
// the one before it.
TEST_F(SyncLaufTest, AMeetingThatDoesNotDecodeIsReportedAndNotTakenIn)
{
    const QStringList ids = {QStringLiteral("20260305-080000"), QStringLiteral("20260305-090000"), QStringLiteral("20260305-100000")};
    for (const QString& id : ids)
        server->sessionSchreiben(id, QString::fromUtf8(SyncDokumente::sessionJSON(Session{id, QStringLiteral("Jour fixe"), Date::now()})));
    // Overwrites the middle meeting with JSON that breaks off after the title's colon: the id is
    // readable, the document is not.
    server->sessionSchreiben(ids[1], QStringLiteral(R"({"id":"%1","title":)").arg(ids[1]));
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: Transkripte: Das Dokument hat keinen gültigen JSON-Aufbau."));
    EXPECT_TRUE(a->sessions->session(ids[0]));
    // Nothing is asserted about the third meeting, so a change in whether the run goes on after
    // the error would not show here.
    EXPECT_FALSE(a->sessions->session(ids[1]));
}

TEST_F(SyncLaufTest, SessionInStepCausesNoRequest)
{
    Session s = aufnahme(sid, QStringLiteral("Jour fixe"));
    s.analysis = Analysis{};
    a->sessions->add(s);
    a->sync();
    // Forgets the first run's requests, so only those of the second are judged.
    server->anfragenLoeschen();
    a->sync();
    // The slash limits the filter to requests for a single meeting; asking for the list of
    // meetings is still allowed.
    EXPECT_EQ(anfragen().filter(QStringLiteral("sessions/")), QStringList());
}

TEST_F(SyncLaufTest, SessionConflictBacksUpAndKeepsTheAudioLocation)
{
    Session s = aufnahme(sid, QStringLiteral("Jour fixe"));
    s.segments.push_back({0, 1, QStringLiteral("Hallo")});
    a->sessions->add(s);
    a->sync();
    // Writing on the server directly raises its version to 2 while A still stands at 1, which
    // turns A's next edit into a conflict.
    server->sessionSchreiben(sid, QString::fromUtf8(SyncDokumente::sessionJSON(Session{s.id, QStringLiteral("Vom Server"), s.createdAt})));

    Session lokal = *a->sessions->session(sid);
    lokal.notes = QStringLiteral("Meine Notizen");
    a->sessions->update(lokal);
    a->sync();
    const QString datei = QStringLiteral("session-%1-%2.json").arg(sid).arg(Clock::now().toSecsSinceEpoch());
    // The message names the meeting by its local title, not by "Vom Server". The escapes around it
    // are Unicode's directional isolates, which keep a title's writing direction from affecting
    // the rest of the text.
    EXPECT_EQ(a->engine->status(),
              QStringLiteral("Transkript „\u2068Jour fixe\u2069“: Konflikt — Server-Stand übernommen, dein Stand gesichert (%1)").arg(datei));
    EXPECT_EQ(a->konfliktDateien(), QStringList{datei});
    QFile gesichert(a->datenOrdner() + QStringLiteral("/konflikte/") + datei);
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(gesichert.readAll(), SyncDokumente::sessionJSON(lokal));
    const Session* jetzt = a->sessions->session(sid);
    EXPECT_EQ(jetzt->title, QStringLiteral("Vom Server"));
    // The server's meeting has no audio location, so it must be carried over from the local one;
    // otherwise this workstation would lose the link to its recording.
    EXPECT_EQ(jetzt->audioURL, s.audioURL);
    EXPECT_EQ(jetzt->serverVersion, 2);
    EXPECT_FALSE(jetzt->syncDirty);
    EXPECT_TRUE(a->engine->konflikte().empty());
}

TEST_F(SyncLaufTest, SessionWriteRefusedForOneMeetingLetsTheOthersGo)
{
    Session erste = aufnahme(sid, QStringLiteral("Gesperrt"));
    erste.segments.push_back({0, 1, QStringLiteral("a")});
    Session zweite = aufnahme(QStringLiteral("20260305-100000"), QStringLiteral("Frei"));
    zweite.segments.push_back({0, 1, QStringLiteral("b")});
    a->sessions->add(erste);
    a->sessions->add(zweite);
    // Both meetings reach version 1 before the refusal is set up, so the writes under test are
    // updates, not first uploads.
    a->sync();
    // The braces copy both sessions before the loop starts, so update() can change the store
    // without touching what is iterated.
    for (Session s : {*a->sessions->session(erste.id), *a->sessions->session(zweite.id)}) {
        s.notes = QStringLiteral("neu");
        a->sessions->update(s);
    }
    server->vorgabe({.methode = QStringLiteral("PUT"), .pfad = QStringLiteral("sessions/") + sid, .status = 403,
                     .body = R"({"detail":"gesperrt"})"});
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: Transkript „\u2068Gesperrt\u2069“: Server-Fehler 403: gesperrt"));
    // The refused meeting stays marked as unsent, while the other one, added after it, still
    // reaches version 2.
    EXPECT_TRUE(a->sessions->session(erste.id)->syncDirty);
    EXPECT_FALSE(a->sessions->session(zweite.id)->syncDirty);
    EXPECT_EQ(server->sessionVersion(zweite.id), 2);
}

TEST_F(SyncLaufTest, SessionNoLongerListedIsLeftAlone)
{
    Session s = aufnahme(sid, QStringLiteral("Jour fixe"));
    s.serverVersion = 4;
    // Puts the meeting in with version 4 as if an earlier run had brought it, although the server
    // lists none.
    a->sessions->applyFromSync(s);
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    // Missing from the server's list is not taken as a deletion: the meeting stays as it was,
    // version included.
    EXPECT_EQ(*a->sessions->session(sid), s);
}

} // namespace
} // namespace kx::test
