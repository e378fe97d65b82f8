// The tray window of time tracking over 200 projects holding 100 000
// bookings: the UI-thread time of one tick of a running timer (median, 99th
// percentile and worst of 300, the events it posts included), and the time
// from showing the window with the booking form open to its first paint, as
// the first window of the process and anew. One pass summing the hours of
// all bookings in the same run is the baseline.
//
//   time_popup                  KX_BENCH_SPUR=1 also names every tick over 1 ms
#include "base/Ortszeit.h"
#include "app/KontorixApp.h"
#include "app/MenuBarView.h"
#include "app/TrayIcon.h"
#include "base/Clock.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/ProjectStore.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "time/ZeitTracker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kx;

constexpr int projektAnzahl = 200;
constexpr int buchungenJeProjekt = 500;

// 200 projects of 20 tasks; each project holds 500 bookings over the last
// year, a fifth of them in its inbox, some on the current day.
std::vector<Project> projekteErzeugen(Date heute)
{
    std::vector<Project> projekte;
    for (int i = 0; i < projektAnzahl; ++i) {
        Project p;
        p.createdAt = Date::fromSeconds(heute.secondsSince2001 - 86400.0 * (400 - i));
        p.id = p.createdAt.toDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        p.name = QStringLiteral("Projekt %1").arg(i);
        for (int a = 0; a < 20; ++a) {
            ProjektAufgabe aufgabe;
            aufgabe.id = QUuid::createUuid();
            aufgabe.titel = QStringLiteral("Aufgabe %1").arg(a);
            aufgabe.nummer = a + 1;
            p.aufgaben.push_back(aufgabe);
        }
        for (int b = 0; b < buchungenJeProjekt; ++b) {
            Taetigkeit t;
            t.id = QUuid::createUuid();
            t.datum = Date::fromSeconds(heute.secondsSince2001 - 86400.0 * ((b * 7 + i) % 365));
            t.erstelltAm = t.datum;
            t.stunden = 0.25 * (1 + (b % 16));
            t.notiz = QStringLiteral("Arbeit %1").arg(b);
            if (b % 5 == 0)
                p.zeitEingang.push_back(t);
            else
                p.aufgaben[std::size_t(b % 20)].taetigkeiten.push_back(t);
        }
        projekte.push_back(std::move(p));
    }
    return projekte;
}

double summeAllerStunden(const ProjectStore& store)
{
    double summe = 0.0;
    for (const Project& p : store.projects()) {
        for (const ProjektAufgabe& a : p.aufgaben)
            for (const Taetigkeit& t : a.taetigkeiten)
                summe += t.stunden;
        for (const Taetigkeit& t : p.zeitEingang)
            summe += t.stunden;
    }
    return summe;
}

// Notes the first paint of the window after it was shown.
class ErsterPaint : public QObject {
public:
    double ms = -1;
    QElapsedTimer uhr;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && ms < 0)
            ms = double(uhr.nsecsElapsed()) / 1e6;
        return QObject::eventFilter(o, e);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    QTemporaryDir heim;
    if (!heim.isValid())
        return bench::nichtGemessen("time_popup", "kein temporärer Ordner");
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (heim.path() + QStringLiteral("/") + QString::fromLatin1(name)).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    Clock::setFixed(QDateTime(QDate(2026, 7, 29), QTime(14, 0)));
    const Date heute = Date::now();

    QDir().mkpath(Paths::dataFolder());
    {
        QSaveFile datei(QDir(Paths::dataFolder()).filePath(QStringLiteral("projects.json")));
        const auto bytes = encodeJson(projekteErzeugen(heute));
        if (!bytes || !datei.open(QIODevice::WriteOnly) || datei.write(*bytes) != bytes->size() || !datei.commit())
            return bench::nichtGemessen("time_popup", "Daten nicht geschrieben");
    }
    UserDefaults::shared().setBool(MenuBarView::nachtragenOffenSchluessel, true);
    KontorixApp app(UserDefaults::shared());
    const Project& erstes = app.projects().projects().front();
    app.zeit().starte(erstes.id, erstes.name, Date::fromSeconds(heute.secondsSince2001 - 3000));

    QElapsedTimer summeUhr;
    summeUhr.start();
    const double summe = summeAllerStunden(app.projects());
    const double summeMs = double(summeUhr.nsecsElapsed()) / 1e6;

    // The window with the form open, shown and painted: once as the first
    // window of the process (fonts and symbols load with it), then anew.
    app.startTray();
    const auto oeffnen = [&](double& gebaut) {
        ErsterPaint paint;
        anwendung.installEventFilter(&paint);
        paint.uhr.start();
        app.openMenuBarWindow();
        gebaut = double(paint.uhr.nsecsElapsed()) / 1e6;
        while (paint.ms < 0 && paint.uhr.elapsed() < 10000)
            QCoreApplication::processEvents();
        anwendung.removeEventFilter(&paint);
        return paint.ms;
    };
    double erstesGebaut = 0;
    const double erstesMs = oeffnen(erstesGebaut);
    delete app.tray()->fenster();
    QCoreApplication::processEvents();
    double gebautMs = 0;
    const double fensterMs = oeffnen(gebautMs);

    // The rest of the day's rows arrive in steps; the ticks are measured after them.
    QElapsedTimer nachlauf;
    nachlauf.start();
    while (nachlauf.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    // Ticks of the running timer, each a second later, with the events they post.
    std::vector<double> ticks;
    for (int i = 0; i < 300; ++i) {
        Clock::advance(1000);
        QElapsedTimer uhr;
        uhr.start();
        app.zeit().tick();
        QCoreApplication::processEvents();
        ticks.push_back(double(uhr.nsecsElapsed()) / 1e6);
        if (qEnvironmentVariableIsSet("KX_BENCH_SPUR") && ticks.back() > 1.0)
            std::printf("langsamer Tick %d: %s ms\n", i + 1, bench::zahl(ticks.back(), 3).constData());
    }
    std::sort(ticks.begin(), ticks.end());

    std::printf("Buchungen: %d in %d Projekten, zusammen %s h\n", projektAnzahl * buchungenJeProjekt, projektAnzahl,
                bench::zahl(summe, 2).constData());
    std::printf("Eine Summe über alle Buchungen:         %s ms\n", bench::zahl(summeMs, 3).constData());
    std::printf("Ein Tick (Median / 99 %% / schlechtester): %s / %s / %s ms  (Grenze 1 ms)\n",
                bench::zahl(ticks[ticks.size() / 2], 3).constData(), bench::zahl(ticks[ticks.size() * 99 / 100], 3).constData(),
                bench::zahl(ticks.back(), 3).constData());
    std::printf("Fenster mit Formular bis gezeichnet:    %s ms  (Grenze 100 ms; davon gebaut und gezeigt %s ms)\n",
                bench::zahl(fensterMs, 1).constData(), bench::zahl(gebautMs, 1).constData());
    std::printf("  als erstes Fenster des Prozesses:     %s ms  (davon gebaut und gezeigt %s ms)\n",
                bench::zahl(erstesMs, 1).constData(), bench::zahl(erstesGebaut, 1).constData());
    app.zeit().verwerfen();
    return 0;
}
