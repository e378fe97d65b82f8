// Pictures of the tray window of time tracking in each of its states, as
// the X server shows it (run under Xvfb), and of the tray icon's states.
// Not a measurement: a look at the screens.
//
//   time_popup_bilder DIR      writes DIR/<state>.png
#include "base/Ortszeit.h"
#include "app/KontorixApp.h"
#include "app/MenuBarView.h"
#include "app/TrayIcon.h"
#include "base/Clock.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/Kind.h"
#include "time/ZeitTracker.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/time/ZeitLaufendView.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/time/ZeitStartView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QPushButton>

#include <cstdio>

namespace {

using namespace kx;

// Puts a clock time on one fixed day, 29 July 2026, so the gaps between the times used below are
// plain differences: from 9:45 to 11:45 is two hours.
QDateTime uhr(int stunde, int minute)
{
    return QDateTime(QDate(2026, 7, 29), QTime(stunde, minute));
}

// Runs the event loop for ms of real time. QElapsedTimer does not follow Clock, which the bench
// holds fixed, so the wait also ends while the program's own time stands still.
void warten(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window as the X server shows it.
void bild(QWidget& fenster, const QString& ordner, const char* name)
{
    // The content changes from state to state, so the window is fitted first. The wait then lets
    // the new layout reach the X server before its pixels are read.
    fenster.adjustSize();
    warten(400);
    const QRect r = fenster.frameGeometry();
    // Window 0 means the whole screen, cut to the frame rectangle. Whatever lies over the window
    // at that moment is therefore in the picture too.
    const QPixmap pixmap = fenster.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    pixmap.save(QDir(ordner).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    std::printf("%s: %dx%d\n", name, r.width(), r.height());
}

// Leaves projects and an interrupted run on disk for the app to find. It must run after the
// environment points to the temporary folder and before KontorixApp is built.
void datenAnlegen()
{
    Clock::setFixed(uhr(8, 0));
    ProjectStore store;
    const char* namen[] = {"Website Relaunch", "Büroumzug", "Support & Wartung", "Intranet", "Messe 2026", "Kantine"};
    int tag = 1;
    for (const char* name : namen) {
        // Creation days run from 1 to 6 July, which gives the projects a clear order of age.
        Clock::setFixed(QDateTime(QDate(2026, 7, tag++), QTime(9, 0)));
        Project p = store.create(QString::fromUtf8(name));
        for (const char* titel : {"Konzept", "Umsetzung", "Abnahme vorbereiten"}) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = QString::fromUtf8(titel);
            p.aufgaben.push_back(a);
        }
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.datum = Date::fromDateTime(uhr(9, 0));
        t.erstelltAm = t.datum;
        // tag has already moved on by one here: the first project sees 2 and gets 0.75 hours, the
        // second sees 3 and gets 1.5 hours and, below, a booking of 2.25 hours on its first task.
        t.stunden = tag % 2 ? 1.5 : 0.75;
        t.notiz = QStringLiteral("Abstimmung");
        p.zeitEingang.push_back(t);
        if (tag == 3)
            p.aufgaben[0].taetigkeiten.push_back({QUuid::createUuid(), t.datum, 2.25, QStringLiteral("Entwurf"),
                                                  std::nullopt, true, std::nullopt, {}, t.datum});
        // p is a local copy of what create returned, so the tasks and bookings reach the store
        // only through this call.
        store.update(p);
    }
    store.flush();
    // A run of the newest project, last seen two hours ago: the program was closed.
    ZeitLauf lauf;
    lauf.projektId = store.projects().front().id;
    lauf.projektName = store.projects().front().name;
    // The section is open: it starts at 8:30 and has no end. Last seen at 9:45, the run has 1 h 15
    // min vouched for before the gap.
    lauf.abschnitte = {{Date::fromDateTime(uhr(8, 30)), std::nullopt}};
    lauf.zuletztGesehen = Date::fromDateTime(uhr(9, 45));
    QDir().mkpath(Paths::dataFolder());
    QSaveFile datei(ZeitTracker::datei());
    const auto bytes = encodeJson(lauf);
    // Without commit, QSaveFile leaves the target untouched, so a run that was not encoded or
    // written in full never appears as a file.
    if (bytes && datei.open(QIODevice::WriteOnly) && datei.write(*bytes) == bytes->size())
        datei.commit();
}

// Draws four icons side by side in cells of 80 pixels. A 60x24 icon starts 8 pixels into its cell
// and 12 down, which centres it in the height of 48.
void symbole(const QString& ordner)
{
    QPixmap streifen(4 * 80, 48);
    streifen.fill(Qt::white);
    QPainter p(&streifen);
    const QIcon icons[] = {symbolIcon(QStringLiteral("stopwatch")), TrayIcon::leistensymbol(false),
                           TrayIcon::leistensymbol(true), symbolIcon(QStringLiteral("record.circle.fill"))};
    for (int i = 0; i < 4; ++i)
        p.drawPixmap(i * 80 + 8, 12, icons[i].pixmap(QSize(60, 24)));
    // Painting has to end before the pixmap is read for saving.
    p.end();
    streifen.save(QDir(ordner).filePath(QStringLiteral("tray-symbole.png")));
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    if (argc < 2) {
        std::fprintf(stderr, "time_popup_bilder DIR\n");
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(ordner);
    // Declared ahead of the application objects, so the folder is removed after they are gone. The
    // variables below must be set before QApplication and the stores look up their paths.
    QTemporaryDir heim;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (heim.path() + QStringLiteral("/") + QString::fromLatin1(name)).toUtf8());
    QApplication anwendung(argc, argv);
    datenAnlegen();
    symbole(ordner);

    // Set before the app is built, so that it meets the run two hours after it was last seen.
    Clock::setFixed(uhr(11, 45));
    KontorixApp app(UserDefaults::shared());
    app.openMenuBarWindow();
    MenuBarView& fenster = *app.tray()->fenster();
    fenster.move(40, 0);
    bild(fenster, ordner, "pausiert-app-war-zu");

    app.zeit().weiter(Date::now());
    // Clock moves by explicit steps here, so the running state shows exactly 30 more seconds, and
    // tick() is called by hand to take them in.
    Clock::advance(30 * 1000);
    app.zeit().tick();
    bild(fenster, ordner, "laeuft");

    app.zeit().pause(Date::now());
    Clock::advance(5 * 60 * 1000);
    bild(fenster, ordner, "pausiert");
    test::kind<QToolButton>(fenster.laufPanel(), "korrekturKnopf")->click();
    bild(fenster, ordner, "korrektur");
    // A second click on the same button takes back the first, so the correction fields do not stay
    // open in the following pictures.
    test::kind<QToolButton>(fenster.laufPanel(), "korrekturKnopf")->click();

    app.zeit().weiter(Date::now());
    // Same steps as for the running state, but 200 seconds pass between resuming and the tick
    // instead of 30. That gap stands for a computer that was asleep.
    Clock::advance(200 * 1000);
    app.zeit().tick();
    bild(fenster, ordner, "pausiert-ruhezustand");

    app.zeit().verwerfen();
    bild(fenster, ordner, "leer");
    test::kind<QPushButton>(fenster.nachtragen(), "kopf")->click();
    bild(fenster, ordner, "nachtragen");

    // A run begun in the morning and forgotten: the cap question.
    test::kind<QPushButton>(fenster.nachtragen(), "kopf")->click();
    Clock::setFixed(uhr(19, 0));
    const Project& erstes = app.projects().projects().front();
    // Started at 8:00 with the clock at 19:00, the run is eleven hours old when the tick below
    // looks at it.
    app.zeit().starte(erstes.id, erstes.name, Date::fromDateTime(uhr(8, 0)));
    Clock::advance(1000);
    app.zeit().tick();
    warten(300);
    if (auto* frage = fenster.deckelFrage()) {
        // Both centres are needed because move() sets the top left corner: the window's centre
        // minus half the question's size puts the question in the middle.
        frage->move(fenster.geometry().center() - frage->rect().center());
        bild(*frage, ordner, "deckel-frage");
    }
    bild(fenster, ordner, "deckel");
    app.zeit().verwerfen();
    return 0;
}
