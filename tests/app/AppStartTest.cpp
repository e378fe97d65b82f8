/*
 * Checks that the start-up work belongs to the process and not to a window: a second main window
 * must start neither another sync nor another repair. A project is stored first, then the app
 * signs in to a test server, and signal spies count the runs while windows open and the project
 * changes.
 */
#include "app/AppStart.h"
#include "app/KontorixApp.h"
#include "base/UserDefaults.h"
#include "stores/ProjectStore.h"
#include "sync/ServerClient.h"
#include "sync/SyncEngine.h"
#include "ui/main/MainWindow.h"

#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace std::chrono_literals;

class AppStartTest : public IsolatedTest {};

TEST_F(AppStartTest, TwoMainWindowsRunOneSyncAndOneStartUpRepairPerProcess)
{
    SyncTestServer server;
    server.benutzerAnlegen(QStringLiteral("anna"));
    // A project without numbers: the start-up repair has something to do.
    const QString id = QStringLiteral("20260101-090000");
    {
        // The inner scope ends this store, already flushed, before the app opens its own on the
        // same data.
        ProjectStore vorher;
        Project roh;
        roh.id = id;
        roh.name = QStringLiteral("Brücke Nord");
        roh.aufgaben.resize(2);
        vorher.applyFromSync(roh);
        vorher.flush();
    }

    KontorixApp app(UserDefaults::shared());
    app.sync().setKonto(warte(ServerClient::login(server.url(), server.tenant(), QStringLiteral("anna"),
                                                  QStringLiteral("geheim"))));
    app.sync().setDebounceZeit(60s); // the repair's own changes wait
    // The spies are connected before the first window opens, so that no run goes uncounted.
    QSignalSpy laeufe(&app.sync(), &SyncEngine::laufBeendet);
    QSignalSpy repariert(&app.start(), &AppStart::repariert);

    MainWindow& erstes = app.openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&erstes));
    // The run may already have ended while the window was being exposed; wait() alone would then
    // miss it.
    ASSERT_TRUE(laeufe.count() == 1 || laeufe.wait(10000)) << "the first sync of the process";
    EXPECT_EQ(repariert.count(), 1);
    ASSERT_NE(app.projects().project(id), nullptr);
    EXPECT_FALSE(app.projects().project(id)->kuerzel.isEmpty()) << "the repair numbered the project";

    // "Neues Fenster": the second window repairs and syncs nothing again.
    MainWindow& zweites = app.openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zweites));
    EXPECT_TRUE(bleibt([&] { return laeufe.count() == 1 && repariert.count() == 1; }, 1000));

    // One watch of the stores: a change still leads to exactly one run.
    app.sync().setDebounceZeit(200ms);
    ASSERT_TRUE(app.projects().aendern(id, [](Project& p) { p.name = QStringLiteral("Brücke Süd"); }));
    ASSERT_TRUE(warteBis([&] { return laeufe.count() == 2; }, 10000));
    // Four times the debounce delay: a second watch of the stores would show up here as a third
    // run.
    EXPECT_TRUE(bleibt([&] { return laeufe.count() == 2; }, 800));
    EXPECT_EQ(repariert.count(), 1);
}

} // namespace
} // namespace kx::test
