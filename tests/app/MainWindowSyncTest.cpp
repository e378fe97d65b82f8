/*
 * Checks when changes in the stores lead to a sync run, with an engine talking to a loopback
 * server. A change starts the engine's quiet time and one run follows once it has passed, while
 * the start-up work repairs the data and syncs without that wait. Runs are counted through the
 * engine's laufBeendet signal, traffic through the requests the server recorded. Tests that need
 * an account call anmelden before fenster.
 */
#include "app/AppStart.h"
#include "meetings/RecordingController.h"
#include "ui/main/MainWindow.h"

#include "sync/SyncArbeitsplatz.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace std::chrono_literals;

// A workstation with a main window and the app-wide work over its stores, signed in to the loopback server.
class MainWindowSyncTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        server = std::make_unique<SyncTestServer>();
        server->benutzerAnlegen(QStringLiteral("anna"));
        platz = std::make_unique<Arbeitsplatz>(env().root() + QStringLiteral("/a"));
        controller = std::make_unique<RecordingController>();
    }
    void TearDown() override
    {
        // Users go before what they use: the window and the start-up work were built over the
        // stores and engine of platz. Resetting here, not in the destructor, has all of them gone
        // before the base tears down.
        window.reset();
        start.reset();
        controller.reset();
        platz.reset();
        server.reset();
        IsolatedTest::TearDown();
    }
    // The window and the start-up work get the same stores and engine, so a change made by either
    // is seen by both.
    void fenster()
    {
        window = std::make_unique<MainWindow>(MainWindowUmgebung{UserDefaults::shared(), *platz->sessions,
                                                                 *platz->projekte, *platz->personen, *platz->engine,
                                                                 *controller, *platz->entwuerfe, {}});
        start = std::make_unique<AppStart>(
            AppStart::Stores{*platz->projekte, *platz->personen, *platz->sessions, *platz->entwuerfe, *platz->engine});
    }
    void anmelden()
    {
        platz->anmelden(*server, QStringLiteral("anna"));
        // The waits in the tests are set against these 300 ms: 100 and 150 end before a run is
        // due, 400 outlasts it.
        platz->engine->setDebounceZeit(300ms);
        // Drops the requests of the sign-in, so that those found later come from sync runs.
        server->anfragenLoeschen();
    }

    std::unique_ptr<SyncTestServer> server;
    std::unique_ptr<Arbeitsplatz> platz;
    std::unique_ptr<RecordingController> controller;
    std::unique_ptr<AppStart> start;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowSyncTest, AChangeInAnyStoreStartsExactlyOneSyncAfterTheQuietTime)
{
    anmelden();
    fenster();
    // This first change and its run are waited out, so that the cases below start with no run
    // pending.
    const Project p = platz->projekte->create(QStringLiteral("Neubau"));
    QSignalSpy laeufe(platz->engine.get(), &SyncEngine::laufBeendet);
    ASSERT_TRUE(laeufe.wait(5000));
    ASSERT_EQ(laeufe.count(), 1);

    struct Fall {
        const char* was;
        std::function<void()> aendern;
    };
    // Shared by all cases, so no call repeats a value: the first round gives "Neubau 1", "Ada 2"
    // and "20260303-100000", the burst "Neubau 4", "Ada 5" and "20260306-100000".
    int n = 0;
    const Fall faelle[] = {
        {"Projekte", [&] { platz->umbenennen(p.id, QStringLiteral("Neubau %1").arg(++n)); }},
        {"Mitarbeiter",
         [&] {
             Person person;
             person.id = QUuid::createUuid();
             person.name = QStringLiteral("Ada %1").arg(++n);
             platz->personen->update(person);
         }},
        {"Transkripte", [&] { platz->neueBesprechung(QStringLiteral("2026030%1-100000").arg(++n % 10)); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const int vorher = int(laeufe.count());
        fall.aendern();
        EXPECT_TRUE(bleibt([&] { return laeufe.count() == vorher; }, 150)) << "no run before the quiet time";
        EXPECT_TRUE(laeufe.wait(5000));
        EXPECT_TRUE(bleibt([&] { return laeufe.count() == vorher + 1; }, 400)) << "one run";
    }

    // A burst over all three stores, each change within the quiet time of the last: one run.
    const int vorher = int(laeufe.count());
    // The changes come at about 0, 100 and 200 ms. Each restarts the quiet time, so the run is due
    // near 500 ms, after the loop has ended.
    for (const auto& fall : faelle) {
        fall.aendern();
        EXPECT_TRUE(bleibt([&] { return laeufe.count() == vorher; }, 100));
    }
    EXPECT_TRUE(laeufe.wait(5000));
    EXPECT_TRUE(bleibt([&] { return laeufe.count() == vorher + 1; }, 400)) << "one run";
    EXPECT_FALSE(server->anfragen().empty());
}

TEST_F(MainWindowSyncTest, WithoutAnAccountChangesNeverReachTheServer)
{
    fenster();
    // Set here because anmelden is not called; the 400 ms below are four times this quiet time.
    platz->engine->setDebounceZeit(100ms);
    QSignalSpy laeufe(platz->engine.get(), &SyncEngine::laufBeendet);
    platz->projekte->create(QStringLiteral("Neubau"));
    warte(start->startAufgabe());
    EXPECT_TRUE(bleibt([&] { return laeufe.isEmpty(); }, 400));
    EXPECT_TRUE(server->anfragen().empty());
}

TEST_F(MainWindowSyncTest, StartUpRepairsOnceAndSyncsAtOnce)
{
    // An unnumbered person at the end of the pool and a project without numbers.
    Person nummeriert;
    nummeriert.id = QUuid::createUuid();
    nummeriert.name = QStringLiteral("Ada");
    platz->personen->update(nummeriert);
    Person neu;
    neu.id = QUuid::createUuid();
    neu.name = QStringLiteral("Bert");
    auto pool = platz->personen->personen();
    pool.push_back(neu);
    platz->personen->setPersonen(pool);
    Project roh;
    roh.id = QStringLiteral("20260101-090000");
    roh.name = QStringLiteral("Brücke Nord");
    roh.aufgaben.resize(2);
    platz->projekte->applyFromSync(roh);
    // The counterpart to roh: the same project under its own id, already numbered and reconciled,
    // so the repair must leave it alone. Touching it too would raise the counter by 2 instead of
    // 1.
    Project fertig = roh;
    fertig.id = QStringLiteral("20260101-100000");
    fertig.nummerierungAbgleichen();
    fertig.firmenAbgleichen();
    platz->projekte->applyFromSync(fertig);

    anmelden();
    fenster();
    // Read after the setup has made its own changes, so the differences below belong to the repair
    // alone.
    const qint64 projekteVorher = platz->projekte->changeCounter();
    const qint64 personenVorher = platz->personen->changeCounter();
    QSignalSpy laeufe(platz->engine.get(), &SyncEngine::laufBeendet);
    warte(start->startAufgabe());
    EXPECT_EQ(laeufe.count(), 1) << "the start-up sync does not wait for the quiet time";
    EXPECT_EQ(platz->projekte->changeCounter(), projekteVorher + 1) << "only the project that needed it";
    EXPECT_FALSE(platz->projekte->project(roh.id)->kuerzel.isEmpty());
    EXPECT_EQ(platz->personen->changeCounter(), personenVorher + 1);
    for (const Person& p : platz->personen->personen())
        EXPECT_GT(p.nummer, 0) << p.name.toStdString();

    // Once per process: a second call changes nothing.
    warte(start->startAufgabe());
    EXPECT_EQ(platz->personen->changeCounter(), personenVorher + 1);
    // The changes of the repair lead to one more run after the quiet time.
    EXPECT_TRUE(warteBis([&] { return laeufe.count() >= 2; }, 5000));
    // A third run, such as one set off by the second startAufgabe call, would show within these
    // 400 ms.
    EXPECT_TRUE(bleibt([&] { return laeufe.count() == 2; }, 400));
}

} // namespace
} // namespace kx::test
