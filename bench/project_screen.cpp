// The project screen over the generated store plus one project with 2 000
// tasks and 200 participants: time from creating the screen to its first
// paint, and one keystroke in the notes editor until it is repainted, beside
// the bare ProjectStore::update of the same edit in the same run. Then every
// tab switch, first visit and revisit: wall time until the tab is painted, the
// UI thread's processor time for it, and how often the tab is painted in the
// 600 ms after the switch, beside a repaint of the screen without a switch.
//
//   project_screen [runs]      prints the figures and the ratio keystroke / update
//   project_screen --tabs [runs]
//                              prints only the tab switches
//   project_screen --zeigen DIR PREFIX
//                              shows the main window on that project, both panels
//                              open, and saves a screenshot of each tab as
//                              PREFIX<n>-<tab>.png; the data go to DIR/kontorix once
#include "ui/kit/KitStil.h"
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
#include "support/NichtGemessen.h"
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
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using namespace kx;

// The generated store and, in front, one project with 2 000 tasks and 200 participants.
QString datenErzeugen(const QString& ordner)
{
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(68 * 1024 * 1024);
    Project gross = generator.grossesProjekt(int(projekte.size()));
    gross.id = QStringLiteral("20260101-000000");
    gross.name = QStringLiteral("Großprojekt");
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
    KitStil::einrichten();
    const QString id = QStringLiteral("20260101-000000");
    if (!QFile::exists(ordner + QStringLiteral("/kontorix/projects.json")) && datenErzeugen(ordner + QStringLiteral("/kontorix")).isEmpty())
        return bench::nichtGemessen("project_screen", "Daten nicht geschrieben");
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
        return bench::nichtGemessen("project_screen", "kein Projektbildschirm geöffnet");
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

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The painted widget and its frames up to the tab, by class and object name.
QString kette(const QWidget* w, const QWidget* tab)
{
    QStringList teile;
    for (; w && w != tab->parentWidget() && !w->isWindow(); w = w->parentWidget())
        teile.prepend(QString::fromLatin1(w->metaObject()->className())
                      + (w->objectName().isEmpty() ? QString() : u'#' + w->objectName()));
    return teile.join(u'>');
}

// A place for a debugger to start watching after a tab's first paint.
[[gnu::noinline]] void ersteRundeGemalt()
{
    asm volatile("");
}

// Counts the paints that reach the shown tab or any widget inside it, as
// rounds: the paints after one update request of the window belong to one
// repaint, however long it takes on a busy machine.
class MalZaehler : public QObject {
public:
    explicit MalZaehler(ProjectDetail& screen)
        : m_screen(screen)
    {
        qApp->installEventFilter(this);
    }
    void neu(const QElapsedTimer& uhr)
    {
        m_uhr = &uhr;
        m_runden = 0;
        m_letzte = -1;
        m_erste = -1;
        m_neueRunde = false;
    }
    void halt() { m_uhr = nullptr; }
    int runden() const { return m_runden; }
    double erste() const { return m_erste; }
    double letzte() const { return m_letzte; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // With KX_MALEN_ZEIGEN=2 also what moves, grows or appears in the tab once it was painted.
        const QEvent::Type art = event->type();
        if (m_uhr && m_runden > 0 && watched->isWidgetType() && qEnvironmentVariableIntValue("KX_MALEN_ZEIGEN") == 2
            && (art == QEvent::Resize || art == QEvent::Move || art == QEvent::Show || art == QEvent::Hide || art == QEvent::LayoutRequest)) {
            const QWidget* tab = m_screen.tabInhalt();
            const auto* w = static_cast<QWidget*>(watched);
            if (tab && w->window() == tab->window())
                std::printf("      %s ms: %s %s %dx%d at %d,%d\n", bench::zahl(double(m_uhr->nsecsElapsed()) / 1e6, 1).constData(),
                            art == QEvent::Resize ? "Resize" : art == QEvent::Move ? "Move" : art == QEvent::Show ? "Show" : art == QEvent::Hide ? "Hide" : "LayoutRequest",
                            qPrintable(kette(w, tab)), w->width(), w->height(), w->x(), w->y());
        }
        if (art == QEvent::UpdateRequest && m_uhr && watched->isWidgetType() && m_screen.tabInhalt()
            && watched == m_screen.tabInhalt()->window())
            m_neueRunde = true;
        if (m_uhr && qEnvironmentVariableIntValue("KX_MALEN_ZEIGEN") == 2
            && (art == QEvent::UpdateRequest || art == QEvent::Expose || art == QEvent::DeferredDelete || art == QEvent::MetaCall || art == QEvent::Timer))
            std::printf("      %s ms: event %d to %s\n", bench::zahl(double(m_uhr->nsecsElapsed()) / 1e6, 1).constData(), int(art), watched->metaObject()->className());
        if (event->type() == QEvent::Paint && m_uhr && watched->isWidgetType()) {
            const QWidget* tab = m_screen.tabInhalt();
            const auto* w = static_cast<QWidget*>(watched);
            if (tab && (w == tab || tab->isAncestorOf(w))) {
                const double jetzt = double(m_uhr->nsecsElapsed()) / 1e6;
                if (m_letzte < 0 || m_neueRunde) {
                    m_neueRunde = false;
                    ++m_runden;
                    if (m_runden == 1)
                        ersteRundeGemalt();
                    if (qEnvironmentVariableIsSet("KX_MALEN_ZEIGEN"))
                        std::printf("    Runde %d bei %s ms: Tab bei %d,%d %dx%d, %s %s\n", m_runden, bench::zahl(jetzt, 1).constData(),
                                    tab->mapTo(tab->window(), QPoint()).x(), tab->mapTo(tab->window(), QPoint()).y(),
                                    tab->width(), tab->height(), qPrintable(kette(w, tab)),
                                    qPrintable(QStringLiteral("%1x%2").arg(static_cast<QPaintEvent*>(event)->rect().width()).arg(static_cast<QPaintEvent*>(event)->rect().height())));
                }
                else if (m_runden > 1 && qEnvironmentVariableIntValue("KX_MALEN_ZEIGEN") == 2)
                    std::printf("      gemalt: %s %s\n", qPrintable(kette(w, tab)),
                                qPrintable(QStringLiteral("%1x%2").arg(static_cast<QPaintEvent*>(event)->rect().width()).arg(static_cast<QPaintEvent*>(event)->rect().height())));
                if (m_erste < 0)
                    m_erste = jetzt;
                m_letzte = jetzt;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ProjectDetail& m_screen;
    const QElapsedTimer* m_uhr = nullptr;
    int m_runden = 0;
    bool m_neueRunde = false;
    double m_erste = -1;
    double m_letzte = -1;
};

struct Wechsel {
    double bisGemalt = 0;  // wall ms from the switch until the tab's first paint
    double cpuBisGemalt = 0;  // UI thread's processor ms over the same span
    double cpuDanach = 0;  // UI thread's processor ms in the 600 ms that follow
    int malRunden = 0;  // repaints of the tab in the 600 ms after the switch
    double letzteRunde = 0;  // when the last of them began
};

// One switch: the event loop runs until the tab has been painted, then on for
// the rest of 600 ms, counting the tab's repaints.
Wechsel wechseln(ProjectDetail& screen, MalZaehler& zaehler, const std::function<void()>& schalten)
{
    QElapsedTimer uhr;
    uhr.start();
    zaehler.neu(uhr);
    const double cpu0 = threadCpuMs();
    schalten();
    while (zaehler.runden() == 0 && uhr.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Wechsel w;
    w.bisGemalt = double(uhr.nsecsElapsed()) / 1e6;
    w.cpuBisGemalt = threadCpuMs() - cpu0;
    const double cpu1 = threadCpuMs();
    if (const qint64 rest = 600 - uhr.elapsed(); rest > 0)
        bench::warten(int(rest));
    w.cpuDanach = threadCpuMs() - cpu1;
    w.malRunden = zaehler.runden();
    w.letzteRunde = zaehler.letzte();
    zaehler.halt();
    (void)screen;
    return w;
}

double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v.empty() ? 0 : v[v.size() / 2];
}

void zeile(const char* name, const char* art, const std::vector<Wechsel>& ws)
{
    std::vector<double> wand, cpu, danach, letzte;
    int rundenMax = 0;
    for (const Wechsel& w : ws) {
        wand.push_back(w.bisGemalt);
        cpu.push_back(w.cpuBisGemalt);
        danach.push_back(w.cpuDanach);
        letzte.push_back(w.letzteRunde);
        rundenMax = std::max(rundenMax, w.malRunden);
    }
    const double m = median(wand);
    std::printf("  %-12s %-9s %8s %8s %8s %4d %8s %s\n", name, art, bench::zahl(m, 1).constData(),
                bench::zahl(median(cpu), 1).constData(), bench::zahl(median(danach), 1).constData(), rundenMax,
                rundenMax > 1 ? bench::zahl(median(letzte), 0).constData() : "-", m > 100 || rundenMax > 1 ? "ÜBER" : "");
}

// Every tab of the project, first visit and then `laeufe` revisits each.
void tabsMessen(const ProjektUmgebung& u, const QString& id, int laeufe)
{
    ProjectDetail screen(*u.projects.project(id), u);
    screen.resize(1600, 1000);
    screen.show();
    screen.setTab(ProjectTab::wissen);
    bench::warten(600);
    MalZaehler zaehler(screen);
    const auto tabs = sichtbareTabs(u.projects.project(id));
    std::printf("Tabwechsel (Ziel: bis gemalt ≤ 100 ms, ein Malen in 600 ms)\n");
    std::printf("  %-12s %-9s %8s %8s %8s %4s %8s\n", "Tab", "Besuch", "bisMalen", "cpu", "cpu600", "mal", "letztes");
    // The yardstick: the shown tab painted again, without a switch.
    std::vector<Wechsel> basis;
    for (int i = 0; i < std::max(3, laeufe); ++i)
        basis.push_back(wechseln(screen, zaehler, [&] { screen.tabInhalt()->update(); }));
    zeile("(neu malen)", "Basis", basis);
    std::vector<std::vector<Wechsel>> wieder(tabs.size());
    ProjectTab vorher = ProjectTab::wissen;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i] == vorher)
            continue;
        const Wechsel erst = wechseln(screen, zaehler, [&] { screen.setTab(tabs[i]); });
        vorher = tabs[i];
        zeile(label(tabs[i]).toUtf8().constData(), "erster", {erst});
    }
    for (int r = 0; r < laeufe; ++r)
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            // From a small tab, so each switch pays for its own tab only.
            const ProjectTab von = tabs[i] == ProjectTab::wissen ? ProjectTab::uebersicht : ProjectTab::wissen;
            screen.setTab(von);
            bench::warten(50);
            wieder[i].push_back(wechseln(screen, zaehler, [&] { screen.setTab(tabs[i]); }));
        }
    for (std::size_t i = 0; i < tabs.size(); ++i)
        zeile(label(tabs[i]).toUtf8().constData(), "wieder", wieder[i]);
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
    const bool nurTabs = argc > 1 && qstrcmp(argv[1], "--tabs") == 0;
    const int argLaeufe = nurTabs ? 2 : 1;
    const int laeufe = argc > argLaeufe ? bench::anzahlLesen(argv[argLaeufe], "Anzahl der Läufe") : (nurTabs ? 3 : 15);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString id = datenErzeugen(tmp.path() + QStringLiteral("/data/kontorix"));
    if (id.isEmpty())
        return bench::nichtGemessen("project_screen", "Daten nicht geschrieben");

    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    const Project* projekt = projects.project(id);
    if (!projekt)
        return bench::nichtGemessen("project_screen", "Projekt nicht geladen");
    const ProjektUmgebung u{sessions, projects, sync, benutzer, personen, UserDefaults::shared(), {}, {}};
    if (nurTabs) {
        tabsMessen(u, id, laeufe);
        return 0;
    }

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
    auto* notizen = screen->findChild<ProjektNotizen*>();
    if (!notizen)
        return bench::nichtGemessen("project_screen", "kein Notizfeld im Reiter Wissen");
    auto* editor = notizen->editor();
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
