#include "app/KontorixApp.h"

#include "app/AppMenus.h"
#include "app/AppStart.h"
#include "app/Bildspeicher.h"
#include "app/Dateimanager.h"
#include "app/HilfeView.h"
#include "app/NachDemErstenBild.h"
#include "app/PaletteView.h"
#include "app/SearchView.h"
#include "app/TrayIcon.h"
#include "app/UeberFenster.h"
#include "app/UpdateView.h"
#include "meetings/RecordingController.h"
#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "time/ZeitTracker.h"
#include "update/Updater.h"
#include "ui/admin/BenutzerVerwaltungView.h"
#include "ui/kit/KitStil.h"
#include "ui/main/MainWindow.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RadSperre.h"
#include "ui/main/SpeicherStand.h"
#include "ui/settings/SettingsView.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QSessionManager>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace kx {

namespace {

// The display server's round trips of a native window's making and the
// cursor theme's reading, done before the show: on the first window they fall
// into the wait for the font thread. The size is final by now, so the window
// is placed where the show would place it.
void nativAnlegen(QWidget& fenster)
{
    (void)fenster.winId();
    // Set as the show would set it, which then finds it unchanged.
    if (QWindow* nativ = fenster.windowHandle())
        nativ->setCursor(fenster.cursor());
}

template<class T, class... Args> T& lazily(std::unique_ptr<T>& slot, Args&&... args)
{
    if (!slot)
        slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

// Shows a single window, created on first use, and brings it to the front.
template<class W, class Make> W& single(QPointer<W>& slot, Make make)
{
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
        // A window that is no dialog closes on Escape as the dialogs do.
        if (!qobject_cast<QDialog*>(slot.data()))
            QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), slot.data()), &QShortcut::activated, slot.data(), &QWidget::close);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return *slot;
}

} // namespace

KontorixApp::KontorixApp(QObject* parent)
    : KontorixApp(UserDefaults::shared(), parent)
{
}

KontorixApp::KontorixApp(UserDefaults& defaults, QObject* parent)
    : KontorixApp(defaults, Store::Laden::sofort, parent)
{
}

KontorixApp::KontorixApp(UserDefaults& defaults, Store::Laden laden, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_laden(laden)
{
    if (m_laden == Store::Laden::spaeter)
        ladenNebeneinander();
    zeit();
    RadSperre::installieren();
    sitzungBeobachten();
}

void KontorixApp::sitzungBeobachten()
{
    // Whatever ends the loop (Beenden, the last window, the session's end)
    // closes a running recording in order before the stores go.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &KontorixApp::endeSichern);
    // A logout asks first: what is held goes to disk now, as the session
    // may end the display or kill the program right after its answer. The
    // logout may still be cancelled: the recording goes on.
    const auto aufAnfrage = [this](QSessionManager&) {
        for (const QString& zeile : sichern())
            std::fprintf(stderr, "Kontorix: %s\n", qUtf8Printable(zeile));
    };
    connect(qApp, &QGuiApplication::commitDataRequest, this, aufAnfrage);
    connect(qApp, &QGuiApplication::saveStateRequest, this, aufAnfrage);
}

void KontorixApp::ladenNebeneinander()
{
    // All files at once, overlapping the window's making: no read waits for
    // the UI thread to take the one before over.
    const std::vector<Store*> alle{&projects(), &store(), &personen()};
    for (Store* s : alle) {
        connect(s, &Store::geladen, this, [this, alle] {
            if (std::ranges::any_of(alle, &Store::laedt))
                return;
            Q_EMIT geladen();
        });
    }
    for (Store* s : alle)
        s->ladenImHintergrund();
}

bool KontorixApp::laedt() const
{
    return (m_projects && m_projects->laedt()) || (m_store && m_store->laedt()) || (m_personen && m_personen->laedt());
}

KontorixApp::~KontorixApp()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_hilfe, m_ueber, m_einstellungen, m_update})
        delete w;
}

MainWindow& KontorixApp::openMainWindow()
{
    return *fensterOeffnen({}, {});
}

MainWindow* KontorixApp::fensterOeffnen(const std::function<bool()>& freigabe,
                                        const std::function<void()>& vorDerErstenSchrift)
{
    std::optional<KitStil::Aufschub> ohneSchrift(std::in_place);
    const QString fassung = Updater::installierteFassung();
    auto& window = *m_windows.emplace_back(std::make_unique<MainWindow>(
        MainWindowUmgebung{m_defaults, store(), projects(), personen(), sync(), controller(), benutzer(), fassung,
                           [this] { return new HilfeView(sync()); }}));
    AppMenus::install(window, *this);
    connect(&window, &MainWindow::gezeigt, &start(), &AppStart::fensterGezeigt);
    connect(&window, &MainWindow::paletteGewuenscht, this, [this, &window] { openPalette(window); });
    connect(&window, &MainWindow::sucheGewuenscht, this,
            [this, &window](const std::optional<QString>& projekt) { openSuche(window, projekt); });
    connect(&window, &MainWindow::einstellungenGewuenscht, this, [this] { openEinstellungen(); });
    connect(&window, &MainWindow::updateGewuenscht, this, [this] { openUpdate(); });
    connect(&window, &MainWindow::ordnerZeigen, this,
            [](const QUrl& ordner, const FehlerZeile::Melder& melden) { Dateimanager::zeigen(ordner, melden); });
    connect(&window, &MainWindow::adresseOeffnen, this,
            [](const QUrl& adresse, const FehlerZeile::Melder& melden) { Dateimanager::oeffnen(adresse, melden); });
    if (freigabe && !freigabe())
        return nullptr;
    nativAnlegen(window);
    // Its pages come in on the pool while the window is laid out.
    Bildspeicher bildspeicher(window);
    if (vorDerErstenSchrift)
        vorDerErstenSchrift();
    // Files read by now fill the window before it is laid out: a list's
    // loading note is not laid out only to be replaced before the first paint.
    for (Store* s : std::initializer_list<Store*>{&projects(), &store(), &personen()})
        s->fertigeLesungUebernehmen();
    // The labels get their room before the window is laid out.
    ohneSchrift.reset();
    bildspeicher.abwarten();
    window.show();
    return &window;
}

MainWindow* KontorixApp::erstesFensterOeffnen(const std::function<bool()>& freigabe,
                                              const std::function<void()>& vorDerErstenSchrift)
{
    MainWindow* fenster = fensterOeffnen(freigabe, vorDerErstenSchrift);
    if (fenster)
        NachDemErstenBild::ausfuehren(*fenster, [this] { nachDemErstenBild(); });
    return fenster;
}

AppStart& KontorixApp::start()
{
    return lazily(m_start, AppStart::Stores{projects(), personen(), store(), benutzer(), sync()});
}

SessionStore& KontorixApp::store()
{
    return lazily(m_store, m_laden);
}

ProjectStore& KontorixApp::projects()
{
    return lazily(m_projects, m_laden);
}

PersonStore& KontorixApp::personen()
{
    return lazily(m_personen, m_laden);
}

BenutzerStore& KontorixApp::benutzer()
{
    // The persistent drafts store: reads benutzer.json now and writes it on changes.
    return lazily(m_benutzer, false);
}

SyncEngine& KontorixApp::sync()
{
    return lazily(m_sync);
}

HilfeView& KontorixApp::openHilfe()
{
    return single(m_hilfe, [this] {
        auto* hilfe = new HilfeView(sync());
        Kit::setBlattGroesse(*hilfe, {620, 520}, {780, 880});
        return hilfe;
    });
}

UeberFenster& KontorixApp::openUeber()
{
    return single(m_ueber, [this] { return new UeberFenster(sync()); });
}

UpdateView& KontorixApp::openUpdate()
{
    return single(m_update, [] { return new UpdateView(); });
}

SettingsView& KontorixApp::openEinstellungen()
{
    return single(m_einstellungen, [this] {
        auto* view = new SettingsView({store(), projects(), personen(), sync(), benutzer()}, m_defaults);
        view->setBenutzerVerwaltung(
            [this](QWidget* parent) { BenutzerVerwaltungView::oeffnen(sync(), personen(), parent); });
        return view;
    });
}

PaletteView& KontorixApp::openPalette(MainWindow& window)
{
    QPointer<MainWindow> ziel(&window);
    auto* palette = new PaletteView(projects(), personen(),
                                    {
                                        .onOpenProject = [ziel](const QString& id) {
                                            if (ziel)
                                                ziel->openProject(id);
                                        },
                                        .onOpenPerson = [ziel](const QUuid& id) {
                                            if (ziel)
                                                ziel->openPerson(id);
                                        },
                                    },
                                    &window);
    palette->setAttribute(Qt::WA_DeleteOnClose);
    palette->open();
    return *palette;
}

SearchView& KontorixApp::openSuche(MainWindow& window, const std::optional<QString>& projekt)
{
    QPointer<MainWindow> ziel(&window);
    auto* suche = new SearchView(store(), projects(),
                                 {
                                     .initialScope = projekt ? SearchScope::project(*projekt) : SearchScope::global(),
                                     .onOpenMeeting = [ziel](const QString& id) {
                                         if (ziel)
                                             ziel->openMeeting(id);
                                     },
                                     .onOpenProject = [ziel](const QString& id) {
                                         if (ziel)
                                             ziel->openProject(id);
                                     },
                                 },
                                 &window);
    suche->setAttribute(Qt::WA_DeleteOnClose);
    suche->open();
    return *suche;
}

void KontorixApp::startTray()
{
    if (!m_tray)
        m_tray = std::make_unique<TrayIcon>(*this);
}

void KontorixApp::nachDemErstenBild()
{
    // The tray keeps the program running while no window is open.
    QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());
    startTray();
    // Connecting to the system bus waits for its answer.
    zeit().beobachteSchlaf(QDBusConnection::systemBus());
}

void KontorixApp::openMenuBarWindow()
{
    startTray();
    m_tray->zeigeFenster(std::nullopt);
}

void KontorixApp::fensterAnzeigen()
{
    if (m_windows.empty())
        return;
    MainWindow& first = *m_windows.front();
    first.setWindowState(first.windowState() & ~Qt::WindowMinimized);
    first.show();
    first.raise();
    first.activateWindow();
}

RecordingController& KontorixApp::controller()
{
    return lazily(m_controller);
}

bool KontorixApp::beenden()
{
    // Changes that could not be saved are lost with the process: asked first.
    QWidget* fenster = m_windows.empty() ? nullptr : m_windows.front().get();
    if (!SpeicherStand{projects(), store(), personen(), benutzer()}.beendenErlaubt(fenster))
        return false;
    aufnahmeBeenden();
    QApplication::quit();
    return true;
}

void KontorixApp::beendenAufSignal()
{
    endeSichern();
    // Not quit(): that asks each window to close, and a window may ask the user.
    QCoreApplication::exit(0);
}

void KontorixApp::endeSichern()
{
    aufnahmeBeenden();
    for (const QString& zeile : sichern())
        std::fprintf(stderr, "Kontorix: %s\n", qUtf8Printable(zeile));
}

QStringList KontorixApp::sichern()
{
    return SpeicherStand{projects(), store(), personen(), benutzer()}.sichern();
}

void KontorixApp::aufnahmeBeenden()
{
    // A running recording is closed in order (both tracks complete, the
    // meeting stored as recorded) before the program ends.
    if (m_controller)
        m_controller->beenden();
}

ZeitTracker& KontorixApp::zeit()
{
    if (!m_zeit)
        m_zeit = std::make_unique<ZeitTracker>(projects());
    return *m_zeit;
}

} // namespace kx
