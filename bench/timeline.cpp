// The Zeitplan chart of a project with 2 000 dated tasks and 200 meetings of
// 10 dated action items each: rows, range and scale computed once, and one
// 1600×1000 view painted per horizontal scroll step, beside sorting the same
// rows by date alone and filling the same visible bars with QPainter in the
// same run.
//
//   timeline [runs]              prints the figures and the ratios
//   timeline --zeigen DIR PREFIX  shows the main window on the project's
//                                 Zeitplan tab and saves PREFIX.png; the data
//                                 go to DIR/kontorix once
#include "base/Ortszeit.h"
#include "base/JsonCoding.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "planning/Kalendertag.h"
#include "planning/Zeitleiste.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/MainWindow.h"
#include "ui/project/ProjectDetail.h"
#include "ui/timeline/GanttFlaeche.h"
#include "ui/timeline/GanttZeichnung.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace kx;

// Ties things together: the project carries this id, the meetings refer to it, and zeigen opens
// the project by it.
const QString projektId = QStringLiteral("20260101-000000");

// Owns the project and its meetings. main keeps pointers into meetings, so the vector must not
// grow or move once they are taken.
struct Daten {
    Project projekt;
    std::vector<Session> meetings;
};

// The fixed seed gives the same offsets in days on every run, so the shape of the chart stays
// comparable. The dates themselves move along, as they count from the current day.
Daten erzeugen()
{
    QRandomGenerator zufall(40);
    const QDateTime jetzt = QDateTime::currentDateTime();
    Daten d;
    d.projekt.id = projektId;
    d.projekt.name = QStringLiteral("Großprojekt Zeitplan");
    d.projekt.kuerzel = QStringLiteral("GZ");
    for (int i = 0; i < 2000; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Arbeitspaket %1 vorbereiten und abstimmen").arg(i + 1);
        // Every 25th entry is a milestone, 80 of the 2 000; the rest are ordinary tasks.
        a.art = i % 25 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.status = i % 7 == 0 ? ProjektAufgabe::Status::abgenommen : ProjektAufgabe::Status::inBearbeitung;
        a.verantwortlich = i % 3 == 0 ? QString() : QStringLiteral("Person %1").arg(i % 40);
        // The upper bound of bounded() is excluded: starts lie from 180 days back to 179 ahead,
        // and the due date follows 1 to 39 days later, so no task ends before it begins.
        const int start = zufall.bounded(-180, 180);
        a.createdAt = Date::fromDateTime(jetzt.addDays(start));
        a.faellig = Date::fromDateTime(jetzt.addDays(start + zufall.bounded(1, 40)));
        d.projekt.aufgaben.push_back(std::move(a));
    }
    for (int m = 0; m < 200; ++m) {
        Session s;
        // The running number is padded to four digits, so m = 7 gives 20260007-090000. That is
        // unique but no calendar date; the meeting's real day is createdAt.
        s.id = QStringLiteral("2026%1-090000").arg(m, 4, 10, QLatin1Char('0'));
        s.title = QStringLiteral("Jour fixe %1").arg(m + 1);
        // Meetings come every second day: m = 0 is 200 days back, m = 100 is today and m = 199
        // lies 198 days ahead.
        s.createdAt = Date::fromDateTime(jetzt.addDays(-200 + 2 * m));
        s.status = SessionStatus::analyzed;
        s.projectId = projektId;
        // analysis is optional and has to hold a value before the loop reaches through it.
        s.analysis = Analysis{};
        // Ten action items per meeting make another 2 000 dated entries, due 1 to 29 days after
        // their meeting. Items 0, 4 and 8 are done.
        for (int t = 0; t < 10; ++t)
            s.analysis->todos.push_back({.id = QUuid::createUuid(),
                                         .aufgabe = QStringLiteral("Punkt %1 aus Runde %2").arg(t + 1).arg(m + 1),
                                         .owner = QStringLiteral("Person %1").arg(t),
                                         .frist = std::nullopt,
                                         .fristDatum = Date::fromDateTime(jetzt.addDays(-200 + 2 * m + zufall.bounded(1, 30))),
                                         .zeitmarke = std::nullopt,
                                         .done = t % 4 == 0});
        d.meetings.push_back(std::move(s));
    }
    return d;
}

// Reports success only after the full length was written and the commit went through; until then
// QSaveFile leaves an existing file as it was.
bool schreiben(const QString& datei, const QByteArray& inhalt)
{
    QSaveFile f(datei);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size() && f.commit();
}

int zeigen(int argc, char* argv[])
{
    // DIR becomes the data home before QApplication and the stores exist. The folder kontorix
    // inside it matches the application name set below.
    const QString ordner = QString::fromLocal8Bit(argv[2]);
    qputenv("XDG_DATA_HOME", ordner.toUtf8());
    qputenv("XDG_CONFIG_HOME", ordner.toUtf8() + "/config");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString daten = ordner + QStringLiteral("/kontorix");
    // Data from an earlier call are kept, so repeated pictures show the same project. Its dates
    // then still count from the day it was created.
    if (!QFile::exists(daten + QStringLiteral("/projects.json"))) {
        const Daten d = erzeugen();
        QDir().mkpath(daten);
        if (!schreiben(daten + QStringLiteral("/projects.json"), *encodeJson(std::vector<Project>{d.projekt}))
            || !schreiben(daten + QStringLiteral("/sessions.json"), *encodeJson(d.meetings)))
            return bench::nichtGemessen("timeline", "Daten nicht geschrieben");
    }
    // The stores come after the files are written and before the window, which is given references
    // to them and so must be destroyed first.
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    RecordingController controller;
    MainWindow fenster({UserDefaults::shared(), sessions, projects, personen, sync, controller, benutzer, QStringLiteral("bench"), {}});
    fenster.setGeometry(QApplication::primaryScreen()->availableGeometry());
    fenster.show();
    fenster.openProject(projektId);
    ProjectDetail* screen = fenster.projectDetail();
    // projectDetail() yields a null pointer when the project did not open; without this check
    // setTab would go through it.
    if (!screen)
        return bench::nichtGemessen("timeline", "kein Projektbildschirm geöffnet");
    screen->setTab(ProjectTab::zeitplan);
    const QString datei = QString::fromLocal8Bit(argv[3]) + QStringLiteral(".png");
    // The event loop has to run for the window to be laid out and painted, so the picture is taken
    // 2.5 seconds into exec(), which quit() then ends. The local variables captured by reference
    // live until exec() returns.
    QTimer::singleShot(2500, &app, [&] {
        QApplication::primaryScreen()->grabWindow(0).save(datei);
        app.quit();
    });
    return app.exec();
}

// The rows a window shows, as plain bars: what painting must at least cost.
void balkenFuellen(QPainter& p, const Zeitleiste& z, const QRectF& fenster)
{
    // Cutting off the fraction keeps a row that is only partly visible. With the top at 2.5 row
    // heights drawing starts at row 2; with the bottom at 10.2 the end is 11, so row 10 is the
    // last.
    const auto erste = std::size_t(std::max(0.0, (fenster.top()) / Zeitleiste::rowHeight));
    const auto letzte = std::min(z.items().size(), std::size_t(fenster.bottom() / Zeitleiste::rowHeight) + 1);
    for (std::size_t i = erste; i < letzte; ++i) {
        const ZeitleistenZeile& r = z.items()[i];
        // Bars are cut 32 points outside the window. With the window's left edge at 1000 and its
        // width 1600, a bar from 900 to 1300 runs from -32 to 300. A bar wholly outside ends up
        // with its right edge not beyond its left and is skipped.
        const double links = std::max(-32.0, z.zeilenEinzug(r) - fenster.left());
        const double rechts = std::min(fenster.width() + 32, z.zeilenEinzug(r) + z.balkenBreite(r) - fenster.left());
        if (rechts > links)
            p.fillRect(QRectF(links, Zeitleiste::zeilenOben(i) - fenster.top() + 9.5, rechts - links, 15), Qt::blue);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Handled before the private environment is set up, because the data of --zeigen are meant to
    // stay in DIR.
    if (argc == 4 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);

    const Daten d = erzeugen();
    // The chart takes pointers, not copies. They stay valid because d is constant and lives until
    // the end of main.
    std::vector<const Session*> meetings;
    for (const Session& s : d.meetings)
        meetings.push_back(&s);
    const QDate heute = Kalendertag::von(Date::now());

    Zeitleiste z;
    // Every run overwrites z; the last result is what the chart, the drawing and the bar filling
    // below all work on.
    const double rechnen = bench::medianMs(laeufe, [&] { z = Zeitleiste::berechnen(meetings, d.projekt.aufgaben, {}, heute); });

    // The same rows in a mixed order, sorted by their due day alone.
    std::vector<ZeitleistenZeile> gemischt = z.items();
    std::vector<ZeitleistenZeile> zeilen;
    // Sorting leaves the rows in order, and sorting them again would be cheaper. The separate step
    // therefore restores and shuffles them outside the timed part.
    const double sortieren = bench::medianMs(
        laeufe,
        [&] {
            std::stable_sort(zeilen.begin(), zeilen.end(),
                             [](const ZeitleistenZeile& a, const ZeitleistenZeile& b) { return a.end < b.end; });
        },
        [&] {
            zeilen = gemischt;
            std::shuffle(zeilen.begin(), zeilen.end(), *QRandomGenerator::global());
        });
    zeilen = gemischt;
    std::shuffle(zeilen.begin(), zeilen.end(), *QRandomGenerator::global());

    GanttFlaeche flaeche;
    flaeche.setZeitleiste(z);
    flaeche.resize(1600, 1000);
    flaeche.show();
    // The scroll bars get their ranges once the widget is shown and laid out, so the events must
    // be handled before maximum() is read.
    QApplication::processEvents();
    QScrollBar* quer = flaeche.horizontalScrollBar();
    // Half way down, the view lies in the midst of the rows and not at an end of the list.
    flaeche.verticalScrollBar()->setValue(flaeche.verticalScrollBar()->maximum() / 2);
    int schritt = 0;
    const auto weiter = [&] {
        // Moves on by 130 and wraps at the end: with a maximum of 1000 the positions are 0, 130
        // and so on to 910, then 40. The lower bound of 1 avoids a remainder by zero if there is
        // nothing to scroll.
        const int ziel = (schritt++ * 130) % std::max(1, quer->maximum());
        quer->setValue(ziel);
    };
    const double malen = bench::medianMs(laeufe * 4, [&] {
        weiter();
        // In a scroll area the content is painted on the viewport, so that is what has to be
        // repainted, and at once rather than through the queue.
        flaeche.viewport()->repaint();
    });

    // The chart's own drawing of the same windows into an image, without the widget.
    const GanttZeichnung zeichnung(flaeche.palette(), flaeche.font(), flaeche.devicePixelRatioF());
    // The image has the viewport's size in real pixels. With the ratio set on it, painting still
    // uses logical points: at ratio 2 a width of 1500 points has 3000 pixels.
    QImage leinwand(flaeche.viewport()->size() * flaeche.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    leinwand.setDevicePixelRatio(flaeche.devicePixelRatioF());
    const double zeichnen = bench::medianMs(laeufe * 4, [&] {
        // The scroll bars are still moved, because the visible window passed to the drawing is
        // read from them.
        weiter();
        QPainter p(&leinwand);
        p.fillRect(leinwand.rect(), Qt::white);
        zeichnung.malen(p, z, QRectF(quer->value(), flaeche.verticalScrollBar()->value(), flaeche.viewport()->width(),
                                     flaeche.viewport()->height()), true);
    });

    QImage bild(flaeche.viewport()->size() * flaeche.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(flaeche.devicePixelRatioF());
    // Same scrolling step, image size and white ground as for the chart's own drawing, so the two
    // differ just in what is drawn on top.
    const double fuellen = bench::medianMs(laeufe * 4, [&] {
        weiter();
        QPainter p(&bild);
        p.fillRect(bild.rect(), Qt::white);
        balkenFuellen(p, z, QRectF(quer->value(), flaeche.verticalScrollBar()->value(), flaeche.viewport()->width(),
                                   flaeche.viewport()->height()));
    });

    std::printf("Zeilen: %zu, Achse %s Punkte\n", z.items().size(), bench::zahl(z.axisWidth(), 0).constData());
    std::printf("Zeilen, Bereich und Maßstab rechnen: %s ms (Ziel ≤ 10)\n", bench::zahl(rechnen, 2).constData());
    std::printf("dieselben Zeilen nur nach Datum sortieren: %s ms\n", bench::zahl(sortieren, 2).constData());
    std::printf("Verhältnis rechnen / sortieren: %s\n", bench::zahl(sortieren > 0 ? rechnen / sortieren : 0, 2).constData());
    std::printf("1600×1000 beim Rollen malen: %s ms (Ziel ≤ 8)\n", bench::zahl(malen, 2).constData());
    std::printf("davon das Zeichnen allein, ins Bild: %s ms\n", bench::zahl(zeichnen, 2).constData());
    std::printf("dieselben Balken nur füllen: %s ms\n", bench::zahl(fuellen, 2).constData());
    // Sets the widget's repaint, not the drawing into the image, against the bare bars; if the
    // filling took no measurable time, 0 is printed.
    std::printf("Verhältnis malen / füllen: %s\n", bench::zahl(fuellen > 0 ? malen / fuellen : 0, 2).constData());
    return 0;
}
