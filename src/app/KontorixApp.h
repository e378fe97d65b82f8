#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace kx {

class BenutzerStore;
class MainWindow;
class PersonStore;
class ProjectStore;
class SessionStore;
class ZeitTracker;

// The running program: created in main() once the dispatcher has returned,
// it owns the objects every window shares and the main windows. Each shared
// object is made by its accessor on first use and lives until the process
// ends, so a window that never needs one never loads it.
class KontorixApp : public QObject {
    Q_OBJECT
public:
    explicit KontorixApp(QObject* parent = nullptr);
    ~KontorixApp() override;

    // Opens a further main window and shows it.
    MainWindow& openMainWindow();

    // The shared stores, each loading its file on first use.
    SessionStore& store();
    ProjectStore& projects();
    PersonStore& personen();
    BenutzerStore& benutzer();
    // The one timer of working time; made with the application, so that a
    // run left from the last session is restored and sleep is watched.
    ZeitTracker& zeit();

private:
    // Windows go before the stores, and a store writes its last change when it goes.
    std::unique_ptr<SessionStore> m_store;
    std::unique_ptr<ProjectStore> m_projects;
    std::unique_ptr<PersonStore> m_personen;
    std::unique_ptr<BenutzerStore> m_benutzer;
    std::unique_ptr<ZeitTracker> m_zeit; // goes before the project store it books into
    std::vector<std::unique_ptr<MainWindow>> m_windows;
};

} // namespace kx
