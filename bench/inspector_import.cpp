// Attaching files in the task inspector: ten files of 9 MiB attached to a
// task through the panel, with the longest stretch the UI thread was busy
// (a 2 ms timer measures the gaps between its ticks) and the total time
// until all are stored, beside a plain read and Base64 of the same files on
// one thread in the same run.
//
//   inspector_import [runs]    prints the figures and the ratio import / plain read
//   inspector_import --zeigen DIR PREFIX
//                              shows the main window with the inspector open on a
//                              task with bookings, work context, attachments and
//                              feedback, and saves PREFIX-1.png … PREFIX-3.png from
//                              the top of the panel to its end; data go to DIR
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "sync/SyncEngine.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/DokumenteBlock.h"
#include "ui/main/MainWindow.h"
#include "ui/project/ProjectDetail.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kx;

// The count drives the writing loop and is checked twice in main: against the paths written and
// against the attachments found on the task after each run. The printed lines spell out ten files
// of 9 MiB as text, so they have to follow any change here.
constexpr int dateien = 10;
// A multiple of 4, so the random 32-bit words fill the buffer to its last byte: 9437184 / 4 =
// 2359296 words. With another size the uninitialised tail would end up in the files.
constexpr qint64 groesse = 9LL * 1024 * 1024;

// Any failure gives an empty list, never a partial one, so the caller only has to compare the
// number of paths.
QStringList dateienSchreiben(const QString& ordner)
{
    QStringList pfade;
    QByteArray inhalt(groesse, Qt::Uninitialized);
    for (int i = 0; i < dateien; ++i) {
        auto* w = reinterpret_cast<quint32*>(inhalt.data());
        // The seed is the file's index plus one: the ten files differ from each other, yet each
        // start of the bench writes the same bytes. The buffer is reused because every pass
        // overwrites it completely.
        QRandomGenerator(quint32(i + 1)).fillRange(w, inhalt.size() / qsizetype(sizeof(quint32)));
        const QString pfad = QDir(ordner).filePath(QStringLiteral("anhang-%1.bin").arg(i));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            return {};
        pfade << pfad;
    }
    return pfade;
}

// Reading and Base64 of the files, one after the other on this thread.
double schlichtMs(const QStringList& pfade)
{
    QElapsedTimer t;
    t.start();
    // The sum makes the result of each conversion count for something and lets an input without
    // any content end as -1, the same value as a file that does not open.
    qsizetype summe = 0;
    for (const QString& pfad : pfade) {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // The conversion to a QString is part of the yardstick: one file of 9437184 bytes becomes
        // 12582912 Base64 characters, each held in two bytes.
        summe += QString::fromLatin1(f.readAll().toBase64()).size();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return summe > 0 ? ms : -1;
}

// Both figures of one import, in ms. The stretch is a gap between timer ticks and so includes the
// 2 ms interval itself: an idle thread shows about 2, not 0.
struct Lauf {
    double gesamtMs = 0;
    double laengsteStreckeMs = 0;
};

// Starts the import and then turns the event loop itself until the block reports that it is done,
// so the ticks that measure the thread arrive between the import's own events.
Lauf importieren(AufgabenInspektor& panel, ProjectStore& projects, const QStringList& pfade)
{
    QElapsedTimer uhr;
    qint64 letzter = 0;
    double laengste = 0;
    QTimer takt;
    takt.setTimerType(Qt::PreciseTimer);
    // The lambda holds references to the locals above. The timer is declared after them and is
    // therefore destroyed first, so no tick can reach a dead variable.
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.nsecsElapsed();
        // Ticks at 2, 4 and 31 ms leave 27 here. As letzter begins at 0, the first gap runs from
        // the start of the clock and covers the work importieren does before it returns.
        laengste = std::max(laengste, double(jetzt - letzter) / 1e6);
        letzter = jetzt;
    });
    takt.start(2);
    // Starting the clock after the timer is fine, as no tick is delivered before processEvents
    // runs below.
    uhr.start();
    DokumenteBlock* block = panel.dokumente();
    block->importieren(pfade, std::nullopt);
    while (block->importLaeuft())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Both figures are settled before flush(), so time spent there appears in neither.
    const double gesamt = double(uhr.nsecsElapsed()) / 1e6;
    takt.stop();
    projects.flush();
    return {gesamt, laengste};
}

// Fills a local copy of the new project and hands it to the store in one update; the session
// follows because it needs the project's id. The task's id goes out through aufgabeId, and the
// returned project is a copy that later store changes do not touch.
Project beispielProjekt(ProjectStore& projects, SessionStore& sessions, QUuid& aufgabeId)
{
    Project p = projects.create(QStringLiteral("Neubau Kita Süd"));
    p.kuerzel = QStringLiteral("KS");
    p.stundenProTag = 7.5;
    WissensEintrag wiki;
    wiki.id = QUuid::createUuid();
    wiki.art = WissensEintrag::Art::ablage;
    wiki.name = QStringLiteral("Projektablage");
    wiki.url = QStringLiteral("https://ablage.example/kita");
    p.wissen.push_back(wiki);

    ProjektAufgabe a;
    a.id = aufgabeId = QUuid::createUuid();
    a.titel = QStringLiteral("Statik Tiefgarage prüfen");
    a.status = ProjektAufgabeStatus::inBearbeitung;
    a.aufwandPT = 3;
    a.notizen = QStringLiteral("Prüfstatiker hat die Bewehrung angefragt.\nUnterlagen bis Freitag.");
    const QDateTime heute = QDateTime(QDate::currentDate(), QTime(9, 0));
    const struct {
        int tageZurueck;
        double stunden;
        const char* notiz;
    } buchungen[] = {{0, 3.5, "Bewehrungspläne gesichtet"}, {1, 6, "Abstimmung mit dem Prüfstatiker"}, {3, 2, "Lastannahmen"}};
    // The three bookings add up to 3.5 + 6 + 2 = 11.5 hours, dated today, yesterday and three days
    // ago, each at nine o'clock.
    for (const auto& b : buchungen) {
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.datum = Date::fromDateTime(heute.addDays(-b.tageZurueck));
        t.erstelltAm = t.datum;
        t.stunden = b.stunden;
        t.notiz = QString::fromUtf8(b.notiz);
        a.taetigkeiten.push_back(t);
    }
    KontextRef wissen;
    wissen.id = QUuid::createUuid();
    wissen.art = KontextRef::Art::wissen;
    wissen.titel = wiki.name;
    wissen.wissenId = wiki.id;
    KontextRef link;
    link.id = QUuid::createUuid();
    link.titel = QStringLiteral("Norm DIN 1045 (Übersicht)");
    link.url = QStringLiteral("https://normen.example/din1045");
    KontextRef snippet;
    snippet.id = QUuid::createUuid();
    snippet.art = KontextRef::Art::snippet;
    snippet.titel = QStringLiteral("Zusage Prüfbericht");
    // Must equal the id of the session added at the end of this function, or the snippet points to
    // no session.
    snippet.sessionId = QStringLiteral("kita-jour-fixe");
    snippet.zeitmarke = 754;
    snippet.text = QStringLiteral("Den Prüfbericht zur Tiefgarage liefern wir bis Ende der Woche nach.");
    snippet.quelle = KontextRef::Quelle::ki;
    snippet.bestaetigt = false;
    KontextRef status;
    status.id = QUuid::createUuid();
    status.titel = QStringLiteral("Status-Link (extern: Ingenieurbüro Lenz)");
    status.url = QStringLiteral("https://sync.example/s/abc");
    status.quelle = KontextRef::Quelle::automatisch;
    a.kontext = {wissen, link, snippet, status};

    ProjektDokument eingebettet;
    eingebettet.id = QUuid::createUuid();
    eingebettet.name = QStringLiteral("Bewehrungsplan-B3.pdf");
    // Filler, not a real PDF: 180000 bytes become 240000 Base64 characters, while groesse states
    // the size before encoding.
    eingebettet.dateiBase64 = QByteArray(180'000, 'p').toBase64();
    eingebettet.groesse = 180'000;
    ProjektDokument verweis;
    verweis.id = QUuid::createUuid();
    verweis.name = QStringLiteral("Modell-Tiefgarage.ifc");
    // Only a path and a size, no content: this entry stands beside the embedded one as the other
    // kind of attachment.
    verweis.originalPath = QStringLiteral("/nirgends/Modell-Tiefgarage.ifc");
    verweis.groesse = 48'500'000;
    a.dokumente = {eingebettet, verweis};
    // push_back copies the task, so it has to be complete by now; later changes to a would not
    // reach the project.
    p.aufgaben.push_back(a);

    // The first entry has a status change and no text, the other two a text and no change. The
    // change ends in the status the task was given above.
    const struct {
        int tageZurueck;
        const char* text;
        std::optional<ProjektAufgabeStatus> alt, neu;
    } meldungen[] = {{5, "", ProjektAufgabeStatus::imPool, ProjektAufgabeStatus::inBearbeitung},
                     {2, "Prüfstatiker braucht die Lastannahmen", std::nullopt, std::nullopt},
                     {1, "Termin mit Lenz verschoben", std::nullopt, std::nullopt}};
    for (const auto& m : meldungen) {
        Rueckmeldung r = Rueckmeldung::neu(a.id, Rueckmeldung::Typ::thema, QString::fromUtf8(m.text), QStringLiteral("manuell"));
        r.datum = Date::fromDateTime(heute.addDays(-m.tageZurueck));
        r.statusAlt = m.alt;
        r.statusNeu = m.neu;
        p.rueckmeldungen.push_back(r);
    }
    projects.update(p);

    Session s;
    s.id = QStringLiteral("kita-jour-fixe");
    s.title = QStringLiteral("Jour fixe Kita");
    s.createdAt = Date::fromDateTime(heute.addDays(-2));
    s.projectId = p.id;
    s.segments.push_back({0, 5, QStringLiteral("Prüfbericht kommt Ende der Woche.")});
    sessions.add(s);
    return *projects.project(p.id);
}

int zeigen(int argc, char* argv[])
{
    const QString ordner = QString::fromLocal8Bit(argv[2]);
    // Set before the application and the stores are created, so that they find DIR when they look
    // up their folders.
    qputenv("XDG_DATA_HOME", ordner.toUtf8());
    qputenv("XDG_CONFIG_HOME", ordner.toUtf8() + "/config");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    RecordingController controller;
    QUuid aufgabeId;
    const Project p = beispielProjekt(projects, sessions, aufgabeId);
    MainWindow fenster({UserDefaults::shared(), sessions, projects, personen, sync, controller, benutzer, QStringLiteral("bench"), {}});
    fenster.setGeometry(QApplication::primaryScreen()->availableGeometry());
    fenster.show();
    fenster.openProject(p.id);
    ProjectDetail* screen = fenster.projectDetail();
    if (!screen)
        return bench::nichtGemessen("inspector_import", "kein Projektbildschirm geöffnet");
    screen->openTask(aufgabeId);
    const QString praefix = QString::fromLocal8Bit(argv[3]);
    int bild = 0;
    auto* schritt = new QTimer(&app);
    // Each tick saves the position set by the tick before, which gives the panel 1200 ms to paint.
    // The first tick only scrolls to the top, the second and third save and scroll on, the fourth
    // saves PREFIX-3 and quits.
    QObject::connect(schritt, &QTimer::timeout, &app, [&] {
        // Searched anew on every tick instead of keeping a pointer across them; without a panel or
        // scroll area the program ends with code 1.
        auto* panel = fenster.findChild<AufgabenInspektor*>();
        QScrollArea* scroll = panel ? panel->findChild<QScrollArea*>() : nullptr;
        if (!scroll) {
            app.exit(1);
            return;
        }
        if (bild > 0)
            QApplication::primaryScreen()->grabWindow(0).save(praefix + u'-' + QString::number(bild) + QStringLiteral(".png"));
        if (bild == 3) {
            app.quit();
            return;
        }
        QScrollBar* leiste = scroll->verticalScrollBar();
        // bild is 0, 1 or 2 here: top, middle and end. Multiplying first matters, as bild / 2
        // alone would be 0 for the middle picture.
        leiste->setValue(leiste->maximum() * bild / 2);
        ++bild;
    });
    schritt->start(1200);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    if (argc == 4 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    // Declared before the application and the stores, so the folder is removed only after they are
    // destroyed.
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(3, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QStringList pfade = dateienSchreiben(tmp.path());
    if (pfade.size() != dateien)
        return bench::nichtGemessen("inspector_import", "Dateien nicht geschrieben");

    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    SyncEngine sync;
    QUuid aufgabeId;
    const Project p = beispielProjekt(projects, sessions, aufgabeId);
    const AufgabenInspektor::Umgebung u{projects, personen, sync, sessions};

    std::vector<double> schlicht, gesamt, strecke;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        // Each run starts from an empty list. This also drops the two sample attachments, without
        // which the first run would count 12 instead of 10. The panel is built afterwards and so
        // opens on the emptied task.
        kx::bench::genommen(projects.aendern(p.id, [&](Project& x) { x.aufgabeMitId(aufgabeId)->dokumente.clear(); }), "inspector_import");
        AufgabenInspektor panel(u, p.id, aufgabeId, [] {});
        panel.resize(420, 1000);
        panel.show();
        QApplication::processEvents();
        // The plain read runs right before the import in every run, so both work on the same files
        // under nearly the same conditions.
        schlicht.push_back(schlichtMs(pfade));
        const Lauf l = importieren(panel, projects, pfade);
        if (projects.project(p.id)->aufgabeMitId(aufgabeId)->dokumente.size() != std::size_t(dateien)) {
            std::fprintf(stderr, "Die Anhänge kamen nicht im Speicher an.\n");
            return 1;
        }
        gesamt.push_back(l.gesamtMs);
        strecke.push_back(l.laengsteStreckeMs);
    }
    // Sorts its own copy and needs at least one value. With an even number it takes the upper of
    // the middle two: 10 and 20 give 20.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double s = median(schlicht);
    const double g = median(gesamt);
    std::printf("Zehn Dateien zu 9 MiB lesen und Base64 (ein Faden): %s ms\n", bench::zahl(s, 1).constData());
    std::printf("Zehn Dateien im Inspektor anhängen bis gespeichert: %s ms\n", bench::zahl(g, 1).constData());
    // A failed plain read comes in as -1; if that is the median, the ratio is printed as 0.
    // Otherwise 400 ms plain and 600 ms attached give 1.50.
    std::printf("Verhältnis Anhängen / schlicht: %s (Ziel ≤ 2)\n", bench::zahl(s > 0 ? g / s : 0, 2).constData());
    std::printf("Längste Strecke des UI-Fadens währenddessen: %s ms (Ziel ≤ 50; schlechtester Lauf %s ms)\n",
                bench::zahl(median(strecke), 1).constData(),
                bench::zahl(*std::max_element(strecke.begin(), strecke.end()), 1).constData());
    return 0;
}
