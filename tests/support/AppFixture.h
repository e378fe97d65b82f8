#pragma once

#include "app/AppStart.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "sync/SyncEngine.h"
#include "ui/main/MainWindow.h"

#include <memory>

namespace kx::test {

// The shared objects of a running program and a main window over them, as
// after a start: the stores, the sync engine, the recording controller, and
// the app-wide work that a shown window starts.
class AppFixture : public IsolatedTest {
protected:
    void TearDown() override
    {
        schliessen();
        IsolatedTest::TearDown();
    }

    // Fresh stores and controller; the sync engine stays when there is one
    // (an account set up before). No window yet.
    void stores(Store::Laden laden = Store::Laden::sofort)
    {
        window.reset();
        start.reset();
        projects = std::make_unique<ProjectStore>(laden);
        sessions = std::make_unique<SessionStore>(laden);
        personen = std::make_unique<PersonStore>(laden);
        benutzer = std::make_unique<BenutzerStore>();
        if (!sync)
            sync = std::make_unique<SyncEngine>();
        controller = std::make_unique<RecordingController>();
        start = std::make_unique<AppStart>(AppStart::Stores{*projects, *personen, *sessions, *benutzer, *sync});
    }

    // A new main window over the stores, made first when there are none.
    MainWindow& fenster(const QString& fassung = QStringLiteral("2.1.7"))
    {
        if (!projects)
            stores();
        window = std::make_unique<MainWindow>(umgebung(fassung));
        QObject::connect(window.get(), &MainWindow::gezeigt, start.get(), &AppStart::fensterGezeigt);
        return *window;
    }

    MainWindowUmgebung umgebung(const QString& fassung = QStringLiteral("2.1.7"))
    {
        return {UserDefaults::shared(), *sessions, *projects, *personen, *sync, *controller, *benutzer, fassung};
    }

    // Windows go before the objects they show; the stores write their last change as they go.
    void schliessen()
    {
        window.reset();
        start.reset();
        controller.reset();
        sync.reset();
        benutzer.reset();
        personen.reset();
        sessions.reset();
        projects.reset();
    }

    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<BenutzerStore> benutzer;
    std::unique_ptr<SyncEngine> sync;
    std::unique_ptr<RecordingController> controller;
    std::unique_ptr<AppStart> start;
    std::unique_ptr<MainWindow> window;
};

} // namespace kx::test
