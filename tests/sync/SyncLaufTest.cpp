/*
 * Tests whole sync runs between two workstations, a and b, and one test server. A typical test
 * edits on one side, calls sync() on both in a chosen order, and compares the status line, the
 * stored projects with their serverVersion and syncDirty, and the requests the server saw. The
 * order of the runs decides the outcome: whoever syncs first raises the server's version, and the
 * other side then either takes that state over or, with unsent edits of its own, runs into a
 * conflict. Further tests cover failures, which are reported per area or per project while the
 * rest of the run goes on, and hostile or oversized server data.
 */
#include "SyncArbeitsplatz.h"

#include "sync/ServerFehler.h"
#include "sync/ServerKontoStore.h"
#include "support/Sprache.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace kx::test {
namespace {

// The requests of a run with nothing to transfer, in order. Tests compare the complete log with
// this list, so one extra document read or write makes them fail.
const QStringList nurListen = {QStringLiteral("GET personen"), QStringLiteral("GET benutzer-doc"),
                               QStringLiteral("GET projekte"), QStringLiteral("GET sessions"),
                               QStringLiteral("GET extern-rueckmeldungen")};

TEST_F(SyncLaufTest, WithoutAccountNothingHappens)
{
    a->engine->setKonto(std::nullopt);
    a->neuesProjekt(QStringLiteral("Neubau"));
    // The spy is attached before the run, so that even a brief switch to running and back would be
    // counted.
    QSignalSpy laeuft(a->engine.get(), &SyncEngine::laeuftChanged);
    a->sync();
    EXPECT_TRUE(server->anfragen().empty());
    EXPECT_EQ(a->engine->status(), QString());
    EXPECT_FALSE(a->engine->lastSync());
    EXPECT_EQ(laeuft.count(), 0);
}

TEST_F(SyncLaufTest, NothingToDoIsSynchronAfterTheListRequests)
{
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(a->engine->lastSync(), Date::now());
    EXPECT_FALSE(a->engine->laeuft());
    EXPECT_EQ(anfragen(), nurListen);
}

TEST_F(SyncLaufTest, ServerDownGivesOneLinePerAreaAndChangesNothing)
{
    // Created but not yet sent, so there is unsent work that the failed run could damage.
    const Project p = a->neuesProjekt(QStringLiteral("Neubau"));
    server->stoppen();
    QString meldung;
    try {
        // Asks the stopped server directly to learn the wording of the transport error, which the
        // test cannot know in advance. The sync must then report the same text.
        warte(ServerClient::erstellen(server->url())->personenLesen());
    } catch (const SyncFehler& f) {
        meldung = f.meldung();
    }
    // If the probe had thrown nothing, the text would be empty and the expectation below would be
    // built from it.
    ASSERT_FALSE(meldung.isEmpty());

    a->sync();
    // One arg() call fills all five places, since it replaces every occurrence of %1. The areas
    // stand in the order in which their lists are requested.
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: Mitarbeiter: %1 · Entwürfe: %1 · Projekte: %1 · Transkripte: %1 · "
                                                  "Status-Link: %1")
                                       .arg(meldung));
    EXPECT_EQ(a->projekt(p.id), p);
    EXPECT_TRUE(a->projekt(p.id).syncDirty);
    EXPECT_FALSE(a->engine->lastSync()) << "a run with failed areas is no sync";
    EXPECT_FALSE(a->engine->laeuft());
}

TEST_F(SyncLaufTest, AHugeErrorDetailIsCutShortInTheStatusLine)
{
    // 1 << 20 is 1,048,576 characters, against a limit of under 400 for the whole status line.
    const QString riesig(1 << 20, u'x');
    // Only one request fails, so the other areas add no lines and the cut text ends the status.
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("personen"), .status = 500,
                     .body = R"({"detail":")" + riesig.toUtf8() + R"("})", .anzahl = 1});
    a->sync();
    const QString status = a->engine->status();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Fehler: Mitarbeiter: Server-Fehler 500: xxx"))) << status.left(80).toStdString();
    EXPECT_LT(status.size(), 400);
    EXPECT_TRUE(status.endsWith(u'…'));
}

TEST_F(SyncLaufTest, ASecondCallDuringARunReturnsAtOnce)
{
    // Delaying the first list request holds the run open long enough for a second call to fall
    // inside it.
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("personen"), .verzoegerungMs = 300});
    auto erster = a->engine->syncNow(*a->projekte, *a->personen, *a->sessions, *a->entwuerfe);
    ASSERT_TRUE(warteBis([&] { return a->engine->laeuft(); }, 2000));
    // The first run is still waiting for its delayed answer, so any further request counted below
    // would come from the second call.
    const auto vorher = server->anfragen().size();
    a->sync();
    EXPECT_EQ(server->anfragen().size(), vorher);
    EXPECT_TRUE(a->engine->laeuft());
    // The first run is awaited to its end, so it does not outlive the stores it was given by
    // reference.
    warte(std::move(erster));
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
}

TEST_F(SyncLaufTest, ProjectMadeOnAAppearsOnB)
{
    const Project p = a->neuesProjekt(QStringLiteral("Neubau"));
    // Gives B a project of its own, so the check of front() also shows that the project taken over
    // stands ahead of it.
    b->neuesProjekt(QStringLiteral("Älteres"));
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(a->projekt(p.id).serverVersion, 1);
    // The role belongs to the account, not to the project: the creator gets projekt_admin here,
    // while B sees projekt_user for the same project below.
    EXPECT_EQ(a->projekt(p.id).serverRolle, QStringLiteral("projekt_admin"));
    EXPECT_FALSE(a->projekt(p.id).syncDirty);

    teilen(p.id);
    const qint64 zaehler = b->projekte->changeCounter();
    b->sync();
    // The escapes around the name are Unicode isolates, which are invisible. They keep a name
    // written right to left from reordering the rest of the line.
    EXPECT_EQ(b->engine->status(), QStringLiteral("„\u2068Neubau\u2069“ vom Server übernommen"));
    const Project& aufB = b->projekte->projects().front();
    EXPECT_EQ(aufB.id, p.id);
    EXPECT_EQ(aufB.name, QStringLiteral("Neubau"));
    EXPECT_EQ(aufB.serverVersion, 1);
    EXPECT_EQ(aufB.serverRolle, QStringLiteral("projekt_user"));
    EXPECT_FALSE(aufB.syncDirty);
    // Neither taking over a server state nor sending B's own project counts as a local change.
    EXPECT_EQ(b->projekte->changeCounter(), zaehler);
}

// A name in the status line stands in the interface language's quotes.
TEST_F(SyncLaufTest, TheStatusLineQuotesNamesAsTheLanguageDoes)
{
    const Project p = a->neuesProjekt(QStringLiteral("Neubau"));
    a->sync();
    teilen(p.id);
    const Englisch englisch;
    b->sync();
    EXPECT_EQ(b->engine->status(), QStringLiteral("“\u2068Neubau\u2069” taken from the server"));
}

// Follows the version through the whole conflict: 1 when created, 2 with "Neubau A", 3 with
// "Neubau A2", and 4 once B's state is written back.
TEST_F(SyncLaufTest, ConcurrentEditsBecomeAConflictAndKeepMineWritesTheBackupBack)
{
    const Project p = geteiltesProjekt(QStringLiteral("Neubau"));

    a->umbenennen(p.id, QStringLiteral("Neubau A"));
    b->umbenennen(p.id, QStringLiteral("Neubau B"));
    // Kept as a whole, because the backup file and the conflict entry must both equal the complete
    // local state and not just its name.
    const Project lokalB = b->projekt(p.id);
    // A goes first and raises the server to version 2; B's edit still rests on version 1, and that
    // makes the conflict.
    a->sync();
    b->sync();

    // The backup is named after the project id and the clock's second, so the name can be computed
    // here only while the clock has not moved on.
    const QString datei = QStringLiteral("projekt-%1-%2.json").arg(p.id).arg(Clock::now().toSecsSinceEpoch());
    EXPECT_EQ(b->konfliktDateien(), QStringList{datei});
    QFile gesichert(b->datenOrdner() + QStringLiteral("/konflikte/") + datei);
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(decodeJson<Project>(gesichert.readAll()), lokalB);

    // The name the server lists, not the local one.
    EXPECT_EQ(b->engine->status(), QStringLiteral("„\u2068Neubau A\u2069“: Konflikt — Server-Stand übernommen, dein Stand gesichert"));
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Neubau A"));
    EXPECT_EQ(b->projekt(p.id).serverVersion, 2);
    EXPECT_FALSE(b->projekt(p.id).syncDirty);
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    // A copy, because keeping the local state removes the entry from the list while the test still
    // needs it.
    const SyncKonflikt konflikt = b->engine->konflikte().front();
    EXPECT_EQ(konflikt.projektId, p.id);
    EXPECT_EQ(konflikt.name, QStringLiteral("Neubau A"));
    EXPECT_EQ(std::get<Project>(konflikt.gegenstand), lokalB);
    EXPECT_EQ(konflikt.serverVersion, 2);
    EXPECT_EQ(konflikt.gesichertePfad, gesichert.fileName());

    // Keep mine, against the server's current version.
    a->umbenennen(p.id, QStringLiteral("Neubau A2"));
    // Raises the server to version 3 while the conflict entry still says 2. Writing back against
    // the recorded 2 would be refused as outdated.
    a->sync();
    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, b->personen.get()));
    // The line uses the name recorded in the conflict, although the server's project is called
    // "Neubau A2" by now.
    EXPECT_EQ(b->engine->status(), QStringLiteral("„\u2068Neubau A\u2069“: dein Stand wiederhergestellt"));
    EXPECT_TRUE(b->engine->konflikte().empty());
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Neubau B"));
    EXPECT_EQ(b->projekt(p.id).serverVersion, 4);
    EXPECT_FALSE(b->projekt(p.id).syncDirty);
    EXPECT_EQ(server->projektVersion(p.id), 4);
    a->sync();
    EXPECT_EQ(a->projekt(p.id).name, QStringLiteral("Neubau B"));
}

// B gets the conflict, renames again before the next run, then keeps the
// state of the conflict: the later rename was never sent and must survive.
TEST_F(SyncLaufTest, KeepMineBacksUpEditsMadeAfterTheConflictFirst)
{
    const Project p = projektKonflikt(QStringLiteral("Neubau A"), QStringLiteral("Neubau B"));
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    const SyncKonflikt konflikt = b->engine->konflikte().front();
    b->umbenennen(p.id, QStringLiteral("Neubau B2"));
    // The unsent state that the second backup has to hold in full.
    const Project spaeter = b->projekt(p.id);

    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, b->personen.get()));
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Neubau B"));
    EXPECT_TRUE(b->engine->konflikte().empty());
    // In the same second as the conflict's backup, and beside it.
    const QStringList dateien = b->konfliktDateien();
    // Both backups fall in the same second, which on its own would give the same file name. The
    // second has to get a different one, or it would replace the first.
    ASSERT_EQ(dateien.size(), 2u) << dateien.join(u' ').toStdString();
    // Yields nothing if the file cannot be opened or decoded, so the comparison fails instead of
    // the test crashing.
    const auto lesen = [&](const QString& name) {
        QFile f(b->datenOrdner() + QStringLiteral("/konflikte/") + name);
        return f.open(QIODevice::ReadOnly) ? decodeJson<Project>(f.readAll()) : std::nullopt;
    };
    const QString alt = QFileInfo(konflikt.gesichertePfad).fileName();
    ASSERT_TRUE(dateien.contains(alt));
    // With two files, 1 minus the index of the old one is the index of the other: 0 gives 1 and 1
    // gives 0.
    const QString neu = dateien.value(1 - dateien.indexOf(alt));
    EXPECT_EQ(lesen(alt), std::get<Project>(konflikt.gegenstand));
    EXPECT_EQ(lesen(neu), spaeter);
    EXPECT_EQ(b->engine->status(),
              QStringLiteral("„\u2068Neubau A\u2069“: dein Stand wiederhergestellt — deine späteren, nicht gesendeten Änderungen liegen in %1")
                  .arg(b->datenOrdner() + QStringLiteral("/konflikte/") + neu));
}

// Where the later edits cannot be backed up they stay here, unsent, and the
// server keeps the state the user chose.
TEST_F(SyncLaufTest, KeepMineLeavesUnsentEditsInPlaceWhenTheirBackupFails)
{
    const Project p = projektKonflikt(QStringLiteral("Neubau A"), QStringLiteral("Neubau B"));
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    const SyncKonflikt konflikt = b->engine->konflikte().front();
    b->umbenennen(p.id, QStringLiteral("Neubau B2"));
    // A file where the backup folder belongs: nothing can be written there.
    const QString ordner = b->datenOrdner() + QStringLiteral("/konflikte");
    // This also deletes the backup from the conflict itself. The user's state can still reach the
    // server, because the conflict entry carries it in memory.
    ASSERT_TRUE(QDir(ordner).removeRecursively());
    QFile sperre(ordner);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();

    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, b->personen.get()));
    // The later rename exists nowhere else at this point, so overwriting it without a backup would
    // lose it.
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Neubau B2"));
    EXPECT_TRUE(b->projekt(p.id).syncDirty);
    EXPECT_TRUE(b->engine->status().contains(QStringLiteral("ließen sich nicht sichern"))) << b->engine->status().toStdString();
    // A has no edits of its own, so after this run it shows what the server holds: the state the
    // user chose.
    a->sync();
    EXPECT_EQ(a->projekt(p.id).name, QStringLiteral("Neubau B"));
}

// Each round makes A win and B lose. The open entry has to keep the first lost state, B0; the
// second, B1, goes to a backup file.
TEST_F(SyncLaufTest, AFurtherConflictWhileOneIsOpenAddsABackupButNoEntry)
{
    const Project p = geteiltesProjekt(QStringLiteral("Neubau"));
    for (int runde = 0; runde < 2; ++runde) {
        a->umbenennen(p.id, QStringLiteral("A%1").arg(runde));
        b->umbenennen(p.id, QStringLiteral("B%1").arg(runde));
        a->sync();
        b->sync();
        // Moves the clock on, so the two backups carry different times in their names.
        Clock::advance(1000);
    }
    EXPECT_EQ(b->konfliktDateien().size(), 2u);
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    EXPECT_EQ(std::get<Project>(b->engine->konflikte().front().gegenstand).name, QStringLiteral("B0"));
}

TEST_F(SyncLaufTest, RefusedCreationIsItsOwnLineAndTheNextProjectIsStillCreated)
{
    const Project erstes = a->neuesProjekt(QStringLiteral("Erstes"));
    const Project zweites = a->neuesProjekt(QStringLiteral("Zweites"));
    // The refusal applies to a body containing "Zweites", so the other project gets through
    // whichever is sent first.
    server->vorgabe({.methode = QStringLiteral("POST"), .pfad = QStringLiteral("projekte"), .status = 403,
                     .body = R"({"detail":"nein"})", .anzahl = 1, .koerperEnthaelt = "Zweites"});
    a->sync();
    // A 403 on creation gets wording of its own; the server's detail "nein" does not appear.
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: „\u2068Zweites\u2069“: kein Recht zur Projekt-Anlage"));
    EXPECT_FALSE(a->projekt(zweites.id).serverVersion);
    EXPECT_TRUE(a->projekt(zweites.id).syncDirty);
    EXPECT_EQ(a->projekt(erstes.id).serverVersion, 1);

    // The canned refusal is used up. From here on the server refuses by its own rights check, and
    // the line must read the same.
    server->benutzer(QStringLiteral("anna"))->darfProjekteAnlegen = false;
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: „\u2068Zweites\u2069“: kein Recht zur Projekt-Anlage"));
}

TEST_F(SyncLaufTest, AReadOnlyProjectDoesNotStopTheOthers)
{
    const Project gelesen = a->neuesProjekt(QStringLiteral("Nur lesen"));
    const Project eigenes = a->neuesProjekt(QStringLiteral("Eigenes"));
    a->sync();
    // The role is lowered after the first run, so the project is already on the server and the
    // next push is an update that gets refused.
    server->setRolle(gelesen.id, QStringLiteral("anna"), QStringLiteral("projekt_leser"));
    // Sessions come after projects in a run. This one shows that the refused project does not keep
    // the later area from working.
    const Session s = a->neueBesprechung(QStringLiteral("20260305-100000"));

    for (int runde = 0; runde < 2; ++runde) {
        a->umbenennen(gelesen.id, QStringLiteral("Nur lesen %1").arg(runde));
        a->umbenennen(eigenes.id, QStringLiteral("Eigenes %1").arg(runde));
        a->sync();
        // The name is the one the server lists: locally the project is already called "Nur lesen
        // 0" or "Nur lesen 1".
        EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: „\u2068Nur lesen\u2069“: Server-Fehler 403: Nur Leserecht"));
        // Still marked as unsent, so the next run tries again and reports the same error.
        EXPECT_TRUE(a->projekt(gelesen.id).syncDirty);
        EXPECT_FALSE(a->projekt(eigenes.id).syncDirty);
        EXPECT_EQ(decodeJson<Project>(server->projektJson(eigenes.id).toUtf8())->name, QStringLiteral("Eigenes %1").arg(runde));
    }
    EXPECT_EQ(server->sessionVersion(s.id), 1);
}

TEST_F(SyncLaufTest, ProjectsNoLongerListedAreReportedEveryRunAndLeftAlone)
{
    const Project p = a->neuesProjekt(QStringLiteral("Weg"));
    a->sync();
    // Takes anna's role away, so the project drops out of her list while her local copy remains.
    server->setRolle(p.id, QStringLiteral("anna"), std::nullopt);
    // Compared as a whole after each run, so a changed version, role or flag would show up as well
    // as a lost project.
    const Project vorher = a->projekt(p.id);
    for (int runde = 0; runde < 2; ++runde) {
        a->sync();
        EXPECT_EQ(a->engine->status(), QStringLiteral("„\u2068Weg\u2069“ ist auf dem Server nicht mehr sichtbar"));
        EXPECT_EQ(a->projekt(p.id), vorher);
    }
}

TEST_F(SyncLaufTest, RoleFollowsTheListWithoutReadingTheDocument)
{
    const Project p = geteiltesProjekt(QStringLiteral("Neubau"));
    server->setRolle(p.id, QStringLiteral("bert"), QStringLiteral("projekt_admin"));
    // Empties the log of the set-up requests, so the comparison below covers this one run of B.
    server->anfragenLoeschen();
    b->sync();
    EXPECT_EQ(b->projekt(p.id).serverRolle, QStringLiteral("projekt_admin"));
    // No request for the document itself appears: the new role arrives with the project list.
    EXPECT_EQ(anfragen(), nurListen);
}

TEST_F(SyncLaufTest, NewerServerStateReplacesTheCleanLocalProject)
{
    const Project p = geteiltesProjekt(QStringLiteral("Neubau"));
    b->umbenennen(p.id, QStringLiteral("Von B"));
    b->sync();
    a->sync();
    // A newer state of a project already held is taken over without a message; the first arrival
    // of a project does get a line.
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(a->projekt(p.id).name, QStringLiteral("Von B"));
    EXPECT_EQ(a->projekt(p.id).serverVersion, 2);
    // A keeps its own role, even though the new state was written by B, who has a different one.
    EXPECT_EQ(a->projekt(p.id).serverRolle, QStringLiteral("projekt_admin"));
}

TEST_F(SyncLaufTest, AServerTextThatDoesNotDecodeEndsTheArea)
{
    const Project p = a->neuesProjekt(QStringLiteral("Neubau"));
    a->sync();
    server->projektSchreiben(p.id, QString(), QStringLiteral("anna"));
    a->sync();
    EXPECT_TRUE(a->engine->status().startsWith(QStringLiteral("Fehler: Projekte: "))) << a->engine->status().toStdString();
    // The version stays at 1, so the undecodable state is not recorded as received.
    EXPECT_EQ(a->projekt(p.id).serverVersion, 1);
}

TEST_F(SyncLaufTest, UnsafeIdsFromTheServerNeverReachTheStore)
{
    // In a path ".." means the parent folder, and project ids go into file names, so such an id
    // must be rejected before anything is stored.
    server->projektSchreiben(QStringLiteral(".."), QStringLiteral(R"({"id":"..","name":"X","createdAt":0})"),
                             QStringLiteral("anna"));
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: Projekte: ungültige Kennung „\u2068..\u2069“ vom Server"));
    EXPECT_TRUE(a->projekte->projects().empty());
}

TEST_F(SyncLaufTest, TheDocumentsIdCannotDivertAProjectFromItsListedId)
{
    // List and document disagree on the id. The listed one must win, or a document could overwrite
    // a different local project.
    server->projektSchreiben(QStringLiteral("20260101-000000"),
                             QStringLiteral(R"({"id":"20250101-000000","name":"X","createdAt":0})"), QStringLiteral("anna"));
    a->sync();
    ASSERT_EQ(a->projekte->projects().size(), 1u);
    EXPECT_EQ(a->projekte->projects().front().id, QStringLiteral("20260101-000000"));
}

TEST_F(SyncLaufTest, MessageLinesAreJoined)
{
    // Two projects, written straight to the server, give one run two messages, which the status
    // line joins with a middle dot.
    for (const char* id : {"20260101-000000", "20260102-000000"})
        server->projektSchreiben(QString::fromLatin1(id),
                                 QStringLiteral(R"({"id":"%1","name":"P%1","createdAt":0})").arg(QLatin1String(id)),
                                 QStringLiteral("anna"));
    a->sync();
    EXPECT_EQ(a->engine->status(),
              QStringLiteral("„\u2068P20260101-000000\u2069“ vom Server übernommen · „\u2068P20260102-000000\u2069“ vom Server übernommen"));
}

TEST_F(SyncLaufTest, VersionsBeyond32BitsTravelExactlyBothWays)
{
    const qint64 v = 5000000000; // above 2^32: an int would lose it
    // Makes the server start new documents at this number, so the project and the session below
    // both come back with it.
    server->setErsteVersion(v);
    const Project p = a->neuesProjekt(QStringLiteral("Neubau"));
    const Session s = a->neueBesprechung(QStringLiteral("20260305-090000"));
    a->sync();
    EXPECT_EQ(a->projekt(p.id).serverVersion, v);
    EXPECT_EQ(a->sessions->session(s.id)->serverVersion, v);

    teilen(p.id);
    b->sync();
    EXPECT_EQ(b->projekt(p.id).serverVersion, v);
    EXPECT_EQ(b->sessions->session(s.id)->serverVersion, v);

    // The expected version goes back to the server unchanged; the newer one comes down to B.
    a->umbenennen(p.id, QStringLiteral("Neubau 2"));
    a->sync();
    // The expected version is sent as bare digits in If-Match. A value cut to 32 bits would not
    // match the server's and would look like a conflict.
    EXPECT_EQ(server->anfragen(QStringLiteral("PUT"), QStringLiteral("projekte/.*")).front().kopf("If-Match"), "5000000000");
    // The server adds one to the full number: 5000000000 becomes 5000000001.
    EXPECT_EQ(a->projekt(p.id).serverVersion, v + 1);
    b->sync();
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("Neubau 2"));
    EXPECT_EQ(b->projekt(p.id).serverVersion, v + 1);
    EXPECT_EQ(b->engine->status(), QStringLiteral("Synchron"));
}

} // namespace
} // namespace kx::test
