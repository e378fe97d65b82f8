#pragma once

#include "stores/Store.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

class AppStart;
class BenutzerStore;
class HilfeView;
class MainWindow;
class PaletteView;
class PersonStore;
class RecordingController;
class ProjectStore;
class SearchView;
class SessionStore;
class SettingsView;
class UpdateView;
class SyncEngine;
class TrayIcon;
class UeberFenster;
class UserDefaults;
class ZeitTracker;

// The running program: created in main() once the dispatcher has returned,
// it owns the objects every window shares and the main windows. Each shared
// object is made by its accessor on first use and lives until the process
// ends, so a window that never needs one never loads it.
//
// Made with Store::Laden::spaeter (the program's start), the project,
// meeting and people stores are made empty at once and read their files on
// worker threads, side by side, while the first window is built and shown;
// the window fills as they arrive (geladen()).
class KontorixApp : public QObject {
    Q_OBJECT
public:
    explicit KontorixApp(QObject* parent = nullptr);
    explicit KontorixApp(UserDefaults& defaults, QObject* parent = nullptr);
    KontorixApp(UserDefaults& defaults, Store::Laden laden, QObject* parent = nullptr);
    ~KontorixApp() override;

    // True while a store still reads its file in the background.
    bool laedt() const;

    // Opens a further main window with its menus and shows it. The first
    // shown window starts the app-wide work (sync watch, start-up repair,
    // first sync); further windows start nothing again.
    MainWindow& openMainWindow();
    // The program's first window; once it is painted, what it need not wait
    // for: asking for the tray (which waits for the display server or the
    // desktop's bus) and the tray itself, and the system bus's sleep notice
    // for the timer. Until then the last window closed ends the program.
    // The window is built asking for no font. `freigabe` runs then, before
    // anything the stores read is taken over; where it answers false, the
    // window stays hidden, unfilled and without a native window: none comes
    // back. Else the native window and its backing store are made, and
    // `vorDerErstenSchrift` runs before the window's first font.
    MainWindow* erstesFensterOeffnen(const std::function<bool()>& freigabe = {},
                                     const std::function<void()>& vorDerErstenSchrift = {});
    // The app-wide work, made with the first window.
    AppStart& start();

    // The shared stores, each loading its file on first use.
    SessionStore& store();
    ProjectStore& projects();
    PersonStore& personen();
    BenutzerStore& benutzer();
    // The one timer of working time; made with the application, so that a
    // run left from the last session is restored.
    ZeitTracker& zeit();
    SyncEngine& sync();
    RecordingController& controller();
    UserDefaults& defaults() { return m_defaults; }

    // The single windows: a second call brings the open one to the front.
    HilfeView& openHilfe();
    UeberFenster& openUeber();
    SettingsView& openEinstellungen();
    // The search sheet over the window, scoped to a project when one is given.
    SearchView& openSuche(MainWindow& window, const std::optional<QString>& projekt = std::nullopt);
    UpdateView& openUpdate();
    PaletteView& openPalette(MainWindow& window);
    // The tray icon and its window; without a tray the window opens as a
    // normal window from the menu.
    void startTray();
    void openMenuBarWindow();
    // Brings the first main window forward, or only activates the program.
    void fensterAnzeigen();
    // Ends the program in order: when changes could not be saved the user is
    // asked first (false: the program goes on), then a running recording is stopped.
    bool beenden();
    // The same end for a signal of the system (logout, shutdown, kill):
    // endeSichern(), then every event loop ends, open dialogs too.
    void beendenAufSignal();
    // What every end does before the process goes, whatever ends it, with
    // no question nobody may be there to answer: pending saves written, a
    // running recording closed in order; what could not be saved is said on
    // the error output. Also run when the event loop ends by any other way.
    void endeSichern();

    const std::vector<std::unique_ptr<MainWindow>>& mainWindows() const { return m_windows; }
    TrayIcon* tray() const { return m_tray.get(); }

Q_SIGNALS:
    // The last store reading in the background has taken its records over.
    void geladen();

private:
    MainWindow* fensterOeffnen(const std::function<bool()>& freigabe, const std::function<void()>& vorDerErstenSchrift);
    void nachDemErstenBild();
    void ladenNebeneinander();
    void aufnahmeBeenden();
    void sitzungBeobachten();
    QStringList sichern();

    UserDefaults& m_defaults;
    Store::Laden m_laden = Store::Laden::sofort;
    // Windows go before the stores, and a store writes its last change when it goes.
    std::unique_ptr<SessionStore> m_store;
    std::unique_ptr<ProjectStore> m_projects;
    std::unique_ptr<PersonStore> m_personen;
    std::unique_ptr<SyncEngine> m_sync;
    std::unique_ptr<RecordingController> m_controller;
    std::unique_ptr<BenutzerStore> m_benutzer;
    std::unique_ptr<ZeitTracker> m_zeit; // goes before the project store it books into
    std::unique_ptr<AppStart> m_start;
    std::vector<std::unique_ptr<MainWindow>> m_windows;
    QPointer<HilfeView> m_hilfe;
    QPointer<UeberFenster> m_ueber;
    QPointer<SettingsView> m_einstellungen;
    QPointer<UpdateView> m_update;
    std::unique_ptr<TrayIcon> m_tray;
};

} // namespace kx
