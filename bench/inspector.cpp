// The task inspector over the generated store plus one project with 2 000
// tasks and 200 participants: opening the panel until painted, one title
// keystroke until repainted (median, 99 % and slowest of 300, back to back
// and with a typist's pause) beside the bare ProjectStore::update of the same
// edit in the same run, and opening the category menu over all projects.
//
//   inspector [runs]           prints the figures and the ratio keystroke / update
//   inspector --zeigen DIR PREFIX
//                              shows the main window on that project with the
//                              inspector open on a task, a milestone and a topic,
//                              and saves PREFIX-<kind>.png of each; data go to DIR/kontorix once
#include "base/Ortszeit.h"
#include "base/JsonCoding.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/NichtGemessen.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/main/MainWindow.h"
#include "ui/project/ProjectDetail.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace kx;

const QString grossId = QStringLiteral("20260101-000000");

// The times of a run of keys, in ms.
struct Tastenfolge {
    std::vector<double> taste;
    std::vector<double> cpu;  // the UI thread's processor time of each key
    double zwischen = 0; // the longest stretch of work between two keys

    static double anteil(std::vector<double> v, double p)
    {
        std::ranges::sort(v);
        return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
    }
    double median() const { return anteil(taste, 0.5); }
    void drucken(const char* wie) const
    {
        for (const auto& [was, v] : {std::pair{"", &taste}, std::pair{"UI-Thread-Prozessor", &cpu}})
            std::printf("  %-16s %-20s Median %s, 90 %% %s, 99 %% %s, langsamste %s ms\n", *was ? "" : wie, was,
                        bench::zahl(anteil(*v, 0.5), 2).constData(), bench::zahl(anteil(*v, 0.9), 2).constData(),
                        bench::zahl(anteil(*v, 0.99), 2).constData(), bench::zahl(*std::ranges::max_element(*v), 2).constData());
    }
};

// The generated store and, in front, one project with 2 000 tasks and 200
// participants; its first three entries are a task, a milestone and a topic.
bool datenErzeugen(const QString& ordner)
{
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(68 * 1024 * 1024);
    Project gross = generator.grossesProjekt(int(projekte.size()));
    gross.id = grossId;
    gross.name = QStringLiteral("Großprojekt");
    gross.aufgaben[0].art = ProjektAufgabe::Art::task;
    gross.aufgaben[1].art = ProjektAufgabe::Art::milestone;
    gross.aufgaben[2].art = ProjektAufgabe::Art::topic;
    gross.nummerierungAbgleichen();
    projekte.insert(projekte.begin(), gross);
    QDir().mkpath(ordner);
    QSaveFile f(ordner + QStringLiteral("/projects.json"));
    if (!f.open(QIODevice::WriteOnly) || f.write(*encodeJson(projekte)) < 0 || !f.commit())
        return false;
    std::printf("Daten: %zu Projekte, eines mit %zu Aufgaben und %zu Beteiligten\n", projekte.size(),
                gross.aufgaben.size(), gross.beteiligte.size());
    return true;
}

int zeigen(int argc, char* argv[])
{
    const QString ordner = QString::fromLocal8Bit(argv[2]);
    qputenv("XDG_DATA_HOME", ordner.toUtf8());
    qputenv("XDG_CONFIG_HOME", ordner.toUtf8() + "/config");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    if (!QFile::exists(ordner + QStringLiteral("/kontorix/projects.json")) && !datenErzeugen(ordner + QStringLiteral("/kontorix")))
        return bench::nichtGemessen("inspector", "Daten nicht geschrieben");
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    RecordingController controller;
    MainWindow fenster({UserDefaults::shared(), sessions, projects, personen, sync, controller, benutzer, QStringLiteral("bench"), {}});
    fenster.setGeometry(QApplication::primaryScreen()->availableGeometry());
    fenster.show();
    fenster.openProject(grossId);
    ProjectDetail* screen = fenster.projectDetail();
    if (!screen)
        return bench::nichtGemessen("inspector", "kein Projektbildschirm geöffnet");
    const QString praefix = QString::fromLocal8Bit(argv[3]);
    const QStringList arten{QStringLiteral("task"), QStringLiteral("milestone"), QStringLiteral("topic")};
    auto* schritt = new QTimer(&app);
    int naechster = 0;
    QObject::connect(schritt, &QTimer::timeout, &app, [&] {
        if (naechster > 0)
            QApplication::primaryScreen()->grabWindow(0).save(praefix + u'-' + arten[naechster - 1] + QStringLiteral(".png"));
        if (naechster == arten.size()) {
            app.quit();
            return;
        }
        screen->openTask(projects.project(grossId)->aufgaben[std::size_t(naechster++)].id);
    });
    schritt->start(1500);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    if (argc == 4 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    if (!datenErzeugen(tmp.path() + QStringLiteral("/data/kontorix")))
        return bench::nichtGemessen("inspector", "Daten nicht geschrieben");

    ProjectStore projects;
    PersonStore personen;
    SyncEngine sync;
    SessionStore sessions;
    const Project* projekt = projects.project(grossId);
    if (!projekt)
        return bench::nichtGemessen("inspector", "Großprojekt nicht geladen");
    const QUuid aufgabeId = projekt->aufgaben[1000].id;
    const AufgabenInspektor::Umgebung u{projects, personen, sync, sessions};

    std::unique_ptr<AufgabenInspektor> panel;
    const auto neu = [&] {
        panel = std::make_unique<AufgabenInspektor>(u, grossId, aufgabeId, [] {});
        panel->resize(420, 1000);
        panel->show();
    };
    const double oeffnen = bench::medianMs(
        laeufe,
        [&] {
            neu();
            panel->repaint();
        },
        [&] { panel.reset(); });

    neu();
    QApplication::processEvents();
    QLineEdit* titel = panel->kopf()->titel();
    titel->setFocus();
    titel->end(false);
    int n = 0;
    QString getippt;
    const qint64 zaehlerVorher = projects.changeCounter();
    // One key: the key event, the save and the panel's refresh, then what is left to paint.
    const auto taste = [&](Tastenfolge& folge) {
        const double cpu = bench::threadCpuMs();
        QElapsedTimer uhr;
        uhr.start();
        const QString zeichen(QChar(u'a' + (n++ % 26)));
        getippt += zeichen;
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zeichen);
        QApplication::sendEvent(titel, &druck);
        QApplication::processEvents();
        folge.taste.push_back(double(uhr.nsecsElapsed()) / 1e6);
        folge.cpu.push_back(bench::threadCpuMs() - cpu);
    };
    // Keys back to back, as fast as they come, and keys with a typist's pause
    // between them, in which whatever the keys left for later runs: each
    // stretch of that work is timed as well, since a key may wait for it.
    const int tasten = bench::kurzOder(300, 20);
    Tastenfolge amStueck, mitPause;
    for (int i = 0; i < tasten; ++i)
        taste(amStueck);
    for (int i = 0; i < tasten; ++i) {
        taste(mitPause);
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 60) {
            QThread::msleep(1);
            QElapsedTimer uhr;
            uhr.start();
            QApplication::processEvents();
            mitPause.zwischen = std::max(mitPause.zwischen, double(uhr.nsecsElapsed()) / 1e6);
        }
    }
    if (projects.changeCounter() != zaehlerVorher + 2 * tasten
        || !projects.project(grossId)->aufgabeMitId(aufgabeId)->titel.endsWith(getippt.right(20))) {
        std::fprintf(stderr, "Die Tastendrücke kamen nicht im Speicher an.\n");
        return 1;
    }
    const double menu = bench::medianMs(laeufe, [&] {
        QMenu* m = panel->planung()->kategorieMenu();
        m->popup(QPoint(0, 0));
        QApplication::processEvents();
        m->hide();
    });
    panel.reset();
    // The bare change path: no panel follows it.
    const double update = bench::medianMs(laeufe, [&] {
        Project kopie = *projects.project(grossId);
        kopie.aufgabeMitId(aufgabeId)->titel += QChar(u'a' + (n++ % 26));
        projects.update(kopie);
    });
    projects.flush();
    std::printf("Inspektor öffnen und malen: %s ms (Ziel ≤ 50)\n", bench::zahl(oeffnen, 1).constData());
    std::printf("Tastendruck im Titel bis gemalt, %d Tasten je Folge (Ziel 99 %% und langsamste ≤ 16 ms):\n", tasten);
    amStueck.drucken("am Stück");
    mitPause.drucken("je 60 ms Pause");
    std::printf("  längste Arbeit in den Pausen: %s ms\n", bench::zahl(mitPause.zwischen, 2).constData());
    std::printf("ProjectStore::update derselben Änderung: %s ms\n", bench::zahl(update, 2).constData());
    std::printf("Verhältnis Tastendruck (Median am Stück) / update: %s\n",
                bench::zahl(update > 0 ? amStueck.median() / update : 0, 2).constData());
    std::printf("Kategorie-Menü über alle Projekte öffnen: %s ms (Ziel ≤ 100)\n", bench::zahl(menu, 1).constData());
    return 0;
}
