/*
 * Exercises SyncEngine with real stores, a test server and two signed-in workstations. The tests
 * cover switching the account, the quiet time between an edit and its run, edits that arrive while
 * a run is waiting for the server, restoring old versions and settling conflicts. Timing is made
 * reproducible by delaying chosen answers and by editing inside the server's angefragt signal,
 * which fires while the request is still open. Versions grow by one with each accepted write, so
 * the expected numbers follow from the writes before them.
 */
#include "SyncArbeitsplatz.h"

#include "base/UserDefaults.h"
#include "sync/ServerFehler.h"
#include "sync/ServerKontoStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <sys/stat.h>

namespace kx::test {
namespace {

using namespace std::chrono_literals;

// The default is shared by the whole process, not kept per workstation: A's signing out turns it
// off although B is still signed in.
bool hatteServerKonto()
{
    return UserDefaults::shared().boolValue(QStringLiteral("hatteServerKonto"), false);
}

// Runs the event loop until the engine has finished n runs (or the time is up).
bool laeufeAbwarten(QSignalSpy& spy, int n, int zeitlimitMs = 20000)
{
    QElapsedTimer uhr;
    uhr.start();
    // The count runs from the creation of the spy, so waiting for a second run means passing 2,
    // not 1. Waiting in slices of 100 ms keeps the event loop going and lets the time limit take
    // effect.
    while (spy.count() < n && uhr.elapsed() < zeitlimitMs)
        spy.wait(100);
    return spy.count() >= n;
}

TEST_F(SyncLaufTest, AccountSwitchWritesTheFileOwnerOnlyAndTheDefault)
{
    ASSERT_TRUE(a->engine->kontoAktuell());
    EXPECT_TRUE(hatteServerKonto());
    const QString datei = ServerKontoStore::file(a->datenOrdner());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(datei).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A new engine over the same folder finds the account again.
    EXPECT_EQ(SyncEngine(a->datenOrdner(), nullptr).kontoAktuell(), a->engine->kontoAktuell());

    // Gives the engine a status and a last sync, so that the following account change has
    // something to reset.
    a->sync();
    ASSERT_TRUE(a->engine->lastSync());
    // Setting the very same account again still counts as a switch and clears both.
    a->engine->setKonto(a->engine->kontoAktuell());
    EXPECT_EQ(a->engine->status(), QString());
    EXPECT_FALSE(a->engine->lastSync());

    a->engine->setKonto(std::nullopt);
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_FALSE(hatteServerKonto());
    EXPECT_FALSE(SyncEngine(a->datenOrdner(), nullptr).kontoAktuell());
}

TEST_F(SyncLaufTest, ABurstOfEditsGivesOneRunFiveSecondsAfterTheLast)
{
    QSignalSpy laeufe(a->engine.get(), &SyncEngine::laufBeendet);
    QElapsedTimer seitLetzter;
    // The run is timed by its first request: how long the run itself takes
    // (its writes on a slow disk) is not the quiet time's.
    std::optional<qint64> laufBeginn;
    // Ends the connection when the test returns. It is declared after the variables the lambda
    // refers to and so is destroyed before them, while the server lives on until TearDown.
    const QObject kontext;
    QObject::connect(server.get(), &SyncTestServer::angefragt, &kontext, [&] {
        if (!laufBeginn)
            laufBeginn = seitLetzter.elapsed();
    });
    // Three edits about two seconds apart. If an edit did not restart the wait, the run would
    // start five seconds after the first one, which is only about one second after the last and
    // far below the lower bound.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            EXPECT_TRUE(bleibt([&] { return laeufe.isEmpty(); }, 2000)) << "the quiet time starts again";
        a->umbenennen(a->neuesProjekt(QStringLiteral("P")).id, QStringLiteral("P%1").arg(i));
        a->changed();
        seitLetzter.start();
    }
    ASSERT_TRUE(laeufeAbwarten(laeufe, 1));
    ASSERT_TRUE(laufBeginn);
    EXPECT_GE(*laufBeginn, 4900);
    EXPECT_LE(*laufBeginn, 6500);
    EXPECT_TRUE(bleibt([&] { return laeufe.count() == 1; }, 1500));
    // The people are fetched once per run, so a single request confirms a single run, and that run
    // uploaded all three projects.
    EXPECT_EQ(server->anfragen(QStringLiteral("GET"), QStringLiteral("personen")).size(), 1u);
    EXPECT_EQ(server->projektIds().size(), 3);
}

TEST_F(SyncLaufTest, WithoutAccountAnEditSchedulesNothingAndStaysDirty)
{
    // The wait is cut to 50 ms, so 300 ms of silence is long enough to show that no run was
    // scheduled.
    a->engine->setDebounceZeit(50ms);
    a->engine->setKonto(std::nullopt);
    const Project p = a->neuesProjekt(QStringLiteral("Offline"));
    a->changed();
    EXPECT_TRUE(bleibt([&] { return server->anfragen().empty(); }, 300));
    // The flag is what lets a later run find the edit, so it has to stay set while nobody is
    // signed in.
    EXPECT_TRUE(a->projekt(p.id).syncDirty);

    // Signed in again, the first run takes it up.
    a->anmelden(*server, QStringLiteral("anna"));
    a->sync();
    EXPECT_EQ(server->projektVersion(p.id), 1);
}

TEST_F(SyncLaufTest, SigningOutWhileTheWaitRunsEndsItWithoutEffect)
{
    a->engine->setDebounceZeit(100ms);
    a->neuesProjekt(QStringLiteral("P"));
    a->changed();
    a->engine->setKonto(std::nullopt);
    // Four times the wait passes without a request, and the wait that was under way leaves no
    // error in the status.
    EXPECT_TRUE(bleibt([&] { return server->anfragen().empty(); }, 400));
    EXPECT_EQ(a->engine->status(), QString());
}

// The user edits a project while its write waits for the server: the edit
// and its dirty flag survive, the run is not turned into a failure, and a
// second run after a new wait sends the edit.
TEST_F(SyncLaufTest, AnEditDuringTheWriteIsKeptAndSentByTheNextRun)
{
    a->engine->setDebounceZeit(100ms);
    const Project p = a->neuesProjekt(QStringLiteral("Neubau"));
    a->sync();
    a->umbenennen(p.id, QStringLiteral("Erste Fassung"));

    // The answer to the write is held back for 300 ms. The new wait of 100 ms thus ends while the
    // first run is still busy, and the engine has to wait again afterwards.
    server->vorgabe({.methode = QStringLiteral("PUT"), .pfad = QStringLiteral("projekte/.*"), .verzoegerungMs = 300, .anzahl = 1});
    QObject::connect(server.get(), &SyncTestServer::angefragt, a->engine.get(), [&](const SyncTestServer::Anfrage& r) {
        // The check of the name makes the handler edit once. At the second write the project is
        // already called "Zweite Fassung", so no further edit follows.
        if (r.methode == QLatin1String("PUT") && a->projekt(p.id).name == QLatin1String("Erste Fassung")) {
            a->umbenennen(p.id, QStringLiteral("Zweite Fassung"));
            a->changed();
        }
    });
    QSignalSpy laeufe(a->engine.get(), &SyncEngine::laufBeendet);
    a->changed();
    ASSERT_TRUE(laeufeAbwarten(laeufe, 1));
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(a->projekt(p.id).name, QStringLiteral("Zweite Fassung"));
    EXPECT_TRUE(a->projekt(p.id).syncDirty);
    // The first upload gave version 1 and the finished write version 2. The engine takes over the
    // number without touching the newer name; with the old number the next write would carry an
    // outdated condition.
    EXPECT_EQ(a->projekt(p.id).serverVersion, 2);

    ASSERT_TRUE(laeufeAbwarten(laeufe, 2));
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_FALSE(a->projekt(p.id).syncDirty);
    EXPECT_EQ(a->projekt(p.id).serverVersion, 3);
    const auto puts = server->anfragen(QStringLiteral("PUT"), QStringLiteral("projekte/") + p.id);
    // Creating the project was no PUT on this path, so the two renames alone are counted. The
    // second is sent on condition that the server still holds version 2.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[1].kopf("If-Match"), "2");
    EXPECT_EQ(decodeJson<Project>(server->projektJson(p.id).toUtf8())->name, QStringLiteral("Zweite Fassung"));
}

TEST_F(SyncLaufTest, AWaitEndingDuringARunStartedElsewhereWaitsAgainAfterIt)
{
    a->engine->setDebounceZeit(100ms);
    // The edit comes while the last area waits, after the projects area has passed.
    const QString feedback = QStringLiteral("extern-rueckmeldungen");
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = feedback, .verzoegerungMs = 400, .anzahl = 1});
    Project p;
    QObject::connect(server.get(), &SyncTestServer::angefragt, a->engine.get(), [&](const SyncTestServer::Anfrage& r) {
        // p gets its id inside the block, so the edit happens only at the first of these requests.
        if (r.pfad == feedback && p.id.isEmpty()) {
            p = a->neuesProjekt(QStringLiteral("Während des Laufs"));
            a->changed();
        }
    });
    QSignalSpy laeufe(a->engine.get(), &SyncEngine::laufBeendet);
    a->sync();
    EXPECT_EQ(laeufe.count(), 1);
    // The run that was under way ends without the new project, which therefore has no server
    // version yet.
    EXPECT_FALSE(a->projekt(p.id).serverVersion);

    // Nobody asks for this run: the wait ended during the 400 ms delay and was started anew after
    // the run.
    ASSERT_TRUE(laeufeAbwarten(laeufe, 2));
    EXPECT_EQ(a->projekt(p.id).serverVersion, 1);
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
}

TEST_F(SyncLaufTest, EditsDuringThePoolDraftsAndSessionWritesKeepTheirDirtyFlag)
{
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = QStringLiteral("Eva");
    a->personen->update(eva);
    Notiz idee;
    idee.id = QUuid::createUuid();
    a->entwuerfe->anlegen(idee);
    const Session s = a->neueBesprechung(QStringLiteral("20260305-090000"));
    a->sync();

    // Storing the same person and the same draft again changes no content but marks both stores
    // dirty, so the next run writes them.
    a->personen->update(eva);
    a->entwuerfe->anlegen(idee);
    Session neu = *a->sessions->session(s.id);
    neu.notes = QStringLiteral("eins");
    a->sessions->update(neu);
    // Each of the three writes is answered only after a newer local edit was made. The run may
    // take over the new version number but must not clear the flag, or that edit would never be
    // sent.
    QObject::connect(server.get(), &SyncTestServer::angefragt, a->engine.get(), [&](const SyncTestServer::Anfrage& r) {
        if (r.methode != QLatin1String("PUT"))
            return;
        if (r.pfad == QLatin1String("personen")) {
            Person anders = eva;
            anders.name = QStringLiteral("Eva Neu");
            a->personen->update(anders);
        } else if (r.pfad == QLatin1String("benutzer-doc")) {
            Notiz weitere;
            weitere.id = QUuid::createUuid();
            a->entwuerfe->anlegen(weitere);
        } else if (r.pfad.startsWith(QLatin1String("sessions/"))) {
            Session noch = *a->sessions->session(s.id);
            noch.notes = QStringLiteral("zwei");
            a->sessions->update(noch);
        }
    });
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_TRUE(a->personen->syncDirty());
    EXPECT_EQ(a->personen->serverVersion(), 2);
    EXPECT_TRUE(a->entwuerfe->syncDirty());
    EXPECT_EQ(a->entwuerfe->serverVersion(), 2);
    // Two drafts: the first one, stored twice under one id, and the one added during the write.
    EXPECT_EQ(a->entwuerfe->entwuerfe().size(), 2u) << "the same draft again takes its own place";
    EXPECT_TRUE(a->sessions->session(s.id)->syncDirty);
    EXPECT_EQ(a->sessions->session(s.id)->notes, QStringLiteral("zwei"));
    EXPECT_EQ(a->sessions->session(s.id)->serverVersion, 2);

    // Without this, each write of the next run would cause another edit and the flags would never
    // clear.
    QObject::disconnect(server.get(), &SyncTestServer::angefragt, a->engine.get(), nullptr);
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_FALSE(a->personen->syncDirty() || a->entwuerfe->syncDirty() || a->sessions->session(s.id)->syncDirty);
    EXPECT_TRUE(server->personenJson().contains(QStringLiteral("Eva Neu")));
    EXPECT_TRUE(server->sessionJson(s.id).contains(QStringLiteral("zwei")));
}

TEST_F(SyncLaufTest, RestoreReplacesTheLocalProjectWithTheServersCurrentVersion)
{
    const Project p = a->neuesProjekt(QStringLiteral("Fassung 1"));
    a->sync();
    for (const char* name : {"Fassung 2", "Fassung 3"}) {
        a->umbenennen(p.id, QString::fromUtf8(name));
        a->sync();
    }
    // Left unsynced on purpose, so that restoring has a local change to rescue.
    a->umbenennen(p.id, QStringLiteral("Nicht hochgeladen"));
    const qint64 zaehler = a->projekte->changeCounter();

    warte(a->engine->wiederherstellen(p.id, 1, *a->projekte));
    EXPECT_EQ(a->projekt(p.id).name, QStringLiteral("Fassung 1"));
    // Three uploads gave versions 1 to 3; restoring version 1 makes its content version 4.
    EXPECT_EQ(a->projekt(p.id).serverVersion, 4);
    EXPECT_EQ(a->projekt(p.id).serverRolle, QStringLiteral("projekt_admin"));
    EXPECT_FALSE(a->projekt(p.id).syncDirty);
    // Taking in the server's state is not an edit by the user, so the counter must stand still.
    EXPECT_EQ(a->projekte->changeCounter(), zaehler);
    // The unsent rename survives as a backup file.
    const QStringList sicherungen = a->konfliktDateien();
    ASSERT_EQ(sicherungen.size(), 1u);
    EXPECT_TRUE(sicherungen.front().startsWith(QStringLiteral("projekt-") + p.id));
    QFile sicherung(a->datenOrdner() + QStringLiteral("/konflikte/") + sicherungen.front());
    ASSERT_TRUE(sicherung.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sicherung.readAll().contains("Nicht hochgeladen"));

    // A project B does not have yet goes to the front, with nothing to back up.
    teilen(p.id);
    // B needs a project of its own, otherwise being at the front would prove nothing.
    b->neuesProjekt(QStringLiteral("Eigenes"));
    warte(b->engine->wiederherstellen(p.id, 2, *b->projekte));
    EXPECT_EQ(b->projekte->projects().front().name, QStringLiteral("Fassung 2"));
    EXPECT_EQ(b->projekte->projects().front().serverVersion, 5);
    EXPECT_TRUE(b->konfliktDateien().isEmpty());
}

TEST_F(SyncLaufTest, RestoreWithoutAccountFailsBeforeAnyRequest)
{
    // Without an account there is no address to ask, which is why the error speaks of the server
    // URL.
    a->engine->setKonto(std::nullopt);
    const auto fehler = fehlerVon<ServerFehler>(a->engine->wiederherstellen(QStringLiteral("p"), 1, *a->projekte));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Server-URL ungültig."));
    EXPECT_TRUE(server->anfragen().empty());
}

TEST_F(SyncLaufTest, KeepingTheServersStateOnlyDropsTheEntry)
{
    const Project p = projektKonflikt();
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    const QString status = b->engine->status();
    server->anfragenLoeschen();
    b->engine->konfliktVerwerfen(b->engine->konflikte().front().id);
    EXPECT_TRUE(b->engine->konflikte().empty());
    // The entry goes but the backup file stays, so B's version can still be recovered by hand.
    EXPECT_EQ(b->konfliktDateien().size(), 1u);
    EXPECT_EQ(b->engine->status(), status);
    EXPECT_TRUE(server->anfragen().empty());
}

TEST_F(SyncLaufTest, KeepMineForAProjectNoLongerListedUsesTheRecordedVersion)
{
    const Project p = projektKonflikt();
    // A copy, because it is used for both attempts and the engine drops its own entry after the
    // second.
    const SyncKonflikt konflikt = b->engine->konflikte().front();

    // A refused write leaves the entry open.
    server->vorgabe({.methode = QStringLiteral("PUT"), .pfad = QStringLiteral("projekte/.*"), .status = 500, .anzahl = 1});
    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, nullptr));
    // The name stands between the Unicode marks U+2068 and U+2069, which isolate its writing
    // direction. They are invisible but part of the compared text.
    EXPECT_EQ(b->engine->status(), QStringLiteral("„\u2068A\u2069“: Wiederherstellen fehlgeschlagen — Server-Fehler 500"));
    EXPECT_EQ(b->engine->konflikte().size(), 1u);
    // The local project still has the server's name: B's version is taken in only once the server
    // has accepted it.
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("A"));

    // The empty list hides the project, so its current version cannot be looked up. The write
    // falls back on the version noted in the conflict, 2 after A's rename, and the role stays the
    // one known locally.
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("projekte"), .status = 200, .body = "[]", .anzahl = 1});
    warte(b->engine->konfliktLokalBehalten(konflikt, *b->projekte, nullptr));
    EXPECT_EQ(server->anfragen(QStringLiteral("PUT"), QStringLiteral("projekte/") + p.id).back().kopf("If-Match"), "2");
    EXPECT_EQ(b->projekt(p.id).name, QStringLiteral("B"));
    EXPECT_EQ(b->projekt(p.id).serverRolle, QStringLiteral("projekt_user"));
    EXPECT_TRUE(b->engine->konflikte().empty());
}

} // namespace
} // namespace kx::test
