// The project screen over the generated store plus one project with 2 000
// tasks and 200 participants: time from creating the screen to its first
// paint, and one keystroke in the notes editor until it is repainted, beside
// the bare ProjectStore::update of the same edit in the same run.
//
//   project_screen [runs]      prints the figures and the ratio keystroke / update
//   project_screen --zeigen DIR PREFIX
//                              shows the main window on that project, both panels
//                              open, and saves a screenshot of each tab as
//                              PREFIX<n>-<tab>.png; the data go to DIR/kontorix once
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "ui/main/MainWindow.h"
#include "base/JsonCoding.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/kit/ProjectTab.h"
#include "ui/project/ProjectDetail.h"
#include "ui/project/ProjektNotizen.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using namespace kx;

// The generated store and, in front, one project with 2 000 tasks and 200 participants.
QString datenErzeugen(const QString& ordner)
{
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(68 * 1024 * 1024);
    Project gross = generator.project(int(projekte.size()));
    gross.id = QStringLiteral("20260101-000000");
    gross.name = QStringLiteral("Großprojekt");
    const auto aufgaben = gross.aufgaben;
    const auto beteiligte = gross.beteiligte;
    for (std::size_t i = 0; gross.aufgaben.size() < 2000; ++i) {
        ProjektAufgabe a = aufgaben[i % aufgaben.size()];
        a.id = QUuid::createUuid();
        a.nummer = 0;
        gross.aufgaben.push_back(std::move(a));
    }
    for (std::size_t i = 0; gross.beteiligte.size() < 200; ++i) {
        Beteiligter b = beteiligte[i % beteiligte.size()];
        b.id = QUuid::createUuid();
        b.nummer = 0;
        gross.beteiligte.push_back(std::move(b));
    }
    gross.nummerierungAbgleichen();
    projekte.insert(projekte.begin(), gross);
    QDir().mkpath(ordner);
    QSaveFile f(ordner + QStringLiteral("/projects.json"));
    if (!f.open(QIODevice::WriteOnly) || f.write(*encodeJson(projekte)) < 0 || !f.commit())
        return {};
    std::printf("Daten: %zu Projekte, eines mit %zu Aufgaben und %zu Beteiligten\n", projekte.size(),
                gross.aufgaben.size(), gross.beteiligte.size());
    return gross.id;
}

int zeigen(int argc, char* argv[])
{
    const QString ordner = QString::fromLocal8Bit(argv[2]);
    qputenv("XDG_DATA_HOME", ordner.toUtf8());
    qputenv("XDG_CONFIG_HOME", ordner.toUtf8() + "/config");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString id = QStringLiteral("20260101-000000");
    if (!QFile::exists(ordner + QStringLiteral("/kontorix/projects.json")) && datenErzeugen(ordner + QStringLiteral("/kontorix")).isEmpty())
        return 1;
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    RecordingController controller;
    MainWindow fenster({UserDefaults::shared(), sessions, projects, personen, sync, controller, benutzer, QStringLiteral("bench"), {}});
    fenster.setGeometry(QApplication::primaryScreen()->availableGeometry());
    fenster.show();
    fenster.openProject(id);
    ProjectDetail* screen = fenster.projectDetail();
    if (!screen)
        return 1;
    screen->openTask(projects.project(id)->aufgaben.front().id);
    // Each tab in turn, photographed from the screen once it has settled.
    const QString praefix = QString::fromLocal8Bit(argv[3]);
    auto* schritt = new QTimer(&app);
    std::size_t naechster = 0;
    QObject::connect(schritt, &QTimer::timeout, &app, [&] {
        if (naechster > 0) {
            const ProjectTab t = alleProjectTabs[naechster - 1];
            QApplication::primaryScreen()->grabWindow(0).save(praefix + QString::number(naechster) + u'-' + label(t) + QStringLiteral(".png"));
        }
        if (naechster == alleProjectTabs.size()) {
            app.quit();
            return;
        }
        screen->setTab(alleProjectTabs[naechster++]);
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
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : 15;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString id = datenErzeugen(tmp.path() + QStringLiteral("/data/kontorix"));
    if (id.isEmpty())
        return 1;

    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    const Project* projekt = projects.project(id);
    if (!projekt)
        return 1;
    const ProjektUmgebung u{sessions, projects, sync, benutzer, personen, UserDefaults::shared(), {}, {}};

    std::unique_ptr<ProjectDetail> screen;
    const double oeffnen = bench::medianMs(
        laeufe,
        [&] {
            screen = std::make_unique<ProjectDetail>(*projects.project(id), u);
            screen->resize(1600, 1000);
            screen->show();
            screen->repaint();
        },
        [&] { screen.reset(); });

    screen = std::make_unique<ProjectDetail>(*projects.project(id), u);
    screen->resize(1600, 1000);
    screen->show();
    screen->setTab(ProjectTab::wissen);
    QApplication::processEvents();
    auto* editor = screen->findChild<ProjektNotizen*>()->editor();
    editor->setFocus();
    int n = 0;
    // The key event and then whatever the change left to paint.
    const double taste = bench::medianMs(laeufe, [&] {
        const QString zeichen(QChar(u'a' + (n++ % 26)));
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zeichen);
        QApplication::sendEvent(editor->viewport(), &druck);
        QApplication::processEvents();
    });
    const double nurTaste = bench::medianMs(laeufe, [&] {
        const QString zeichen(QChar(u'a' + (n++ % 26)));
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zeichen);
        QApplication::sendEvent(editor->viewport(), &druck);
    });
    QApplication::processEvents();
    // The bare change path: no screen follows it.
    screen.reset();
    const double update = bench::medianMs(laeufe, [&] {
        Project kopie = *projects.project(id);
        kopie.notes += QChar(u'a' + (n++ % 26));
        projects.update(kopie);
    });
    projects.flush();
    std::printf("Projektseite öffnen und malen: %s ms (Ziel ≤ 150)\n", bench::zahl(oeffnen, 1).constData());
    std::printf("Tastendruck in den Notizen bis gemalt: %s ms (Ziel ≤ 16)\n", bench::zahl(taste, 2).constData());
    std::printf("davon ohne Malen: %s ms\n", bench::zahl(nurTaste, 2).constData());
    std::printf("ProjectStore::update derselben Änderung: %s ms\n", bench::zahl(update, 2).constData());
    std::printf("Verhältnis Tastendruck / update: %s\n", bench::zahl(update > 0 ? taste / update : 0, 2).constData());
    return 0;
}
