// Benches of the project's planning tabs over one project with 2 000 entries
// in 12 gates and 200 participants. One program, one mode per tab:
//
//   board tab [runs]       the Board tab built and painted; a status change
//                          through a row's capsule until repainted, beside the
//                          bare ProjectStore::update of the same change, and
//                          each thread's processor time and wait for one
//   board status [runs]    only the status change, for a profiler
//   board improjekt [runs] the same on the Board tab of the whole project
//                          screen (work pool visited before), window repainted
//   board malen            each paint and resize in the 600 ms after the Board is shown
//   board zuordnen [runs]  the sheet "Verantwortliche zuweisen" with 2 000
//                          unassigned tasks, opened and painted
//   board sprints [runs]   the Sprints tab over 2 000 tasks in 20 sprints built
//                          and painted; one keystroke in a sprint name
//   board kanban [runs]    the Kanban board of the same size built and painted;
//                          a status change through a card's capsule
//   board sprintbilder DIR both tabs on a big and a small project
//   board bilder DIR       shows the three views on the big project and on an
//                          empty one at 1600x1000 and 1024x700 and saves each
//                          window as DIR/<view>-<project>-<width>.png
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"
#include "model/Project.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "sync/SyncEngine.h"
#include "ui/kit/ProjectTab.h"
#include "ui/project/ProjectDetail.h"
#include "ui/project/ProjektUmgebung.h"
#include "stores/ProjectStore.h"
#include "SprintBench.h"
#include "support/ProjectGenerator.h"
#include "support/Faeden.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "ui/board/EintragListe.h"
#include "ui/board/EintragModell.h"
#include "ui/board/GateSection.h"
#include "ui/board/ProjectRisksView.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/board/ZuordnenView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace kx;

// 2 000 entries in 12 gates, 200 participants, everything numbered.
Project grossesProjekt(const QString& id)
{
    bench::ProjectGenerator generator;
    Project p = generator.project(0);
    p.id = id;
    p.name = QStringLiteral("Großprojekt");
    p.serverRolle.reset();
    p.methode = Projektmethode::wasserfall;
    p.gates.clear();
    for (int i = 0; i < 12; ++i) {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = QStringLiteral("G%1 – Phase %1").arg(i + 1);
        g.reihenfolge = i;
        g.budgetPT = 150.0;
        p.gates.push_back(g);
    }
    const auto aufgaben = p.aufgaben;
    const auto beteiligte = p.beteiligte;
    p.aufgaben.clear();
    for (std::size_t i = 0; p.aufgaben.size() < 2000; ++i) {
        ProjektAufgabe a = aufgaben[i % aufgaben.size()];
        a.id = QUuid::createUuid();
        a.nummer = 0;
        a.gateId = p.gates[i % 12].id;
        p.aufgaben.push_back(std::move(a));
    }
    for (std::size_t i = 0; p.beteiligte.size() < 200; ++i) {
        Beteiligter b = beteiligte[i % beteiligte.size()];
        b.id = QUuid::createUuid();
        b.nummer = 0;
        p.beteiligte.push_back(std::move(b));
    }
    p.nummerierungAbgleichen();
    return p;
}

void einsetzen(ProjectStore& store, const Project& p)
{
    const QString id = store.create(p.name).id;
    kx::bench::genommen(store.aendern(id, [&](Project& ziel) {
        ziel = p;
        ziel.id = id;
    }), "board");
}

// The first row of the first gate toggles between "zur Abnahme" and "abgenommen".
ProjektAufgabe::Status naechster(ProjektAufgabe::Status s)
{
    return s == ProjektAufgabe::Status::abgenommen ? ProjektAufgabe::Status::zurAbnahme : ProjektAufgabe::Status::abgenommen;
}

struct Statuswechsel {
    double wandMs;
    double prozessorMs; // the UI thread's
    QByteArray faeden; // every thread's over all runs
};

// A status change through a row's capsule on the shown board until `fenster` is repainted, median of `runs`.
Statuswechsel statuswechsel(ProjectStore& store, ProjectTasksView* board, QWidget* fenster, const QString& id,
                            const QUuid& erster, int runs)
{
    const QUuid gate = store.project(id)->gateFolge()[0].id;
    std::vector<double> prozessor;
    const auto faedenVorher = bench::Faeden::jetzt();
    const double wand = bench::medianMs(runs, [&] {
        const double vorher = bench::threadCpuMs();
        GateSection* karte = nullptr;
        for (GateSection* k : board->findChildren<GateSection*>())
            if (k->gateId() == gate)
                karte = k;
        EintragListe* liste = karte->liste();
        int row = 0;
        while (liste->modell().eintrag(row) && liste->modell().eintrag(row)->id != erster)
            ++row;
        if (!liste->modell().eintrag(row)) {
            // Accepted: it sits in the folded done group; change it the same way.
            const ProjektAufgabe::Status s = store.project(id)->aufgabeMitId(erster)->status;
            kx::bench::genommen(store.aendern(id, [&](Project& x) { x.setStatus(erster, naechster(s), QString(), QStringLiteral("manuell")); }), "board");
        } else {
            std::unique_ptr<QMenu> menu = liste->statusMenu(row);
            Q_EMIT menu->aboutToShow();
            menu->actions().at(0)->trigger();
        }
        QApplication::processEvents();
        fenster->repaint();
        prozessor.push_back(bench::threadCpuMs() - vorher);
    });
    std::ranges::sort(prozessor);
    return {wand, prozessor.empty() ? 0.0 : prozessor[prozessor.size() / 2], bench::Faeden::jetzt().zeile(faedenVorher)};
}

struct Gross {
    ProjectStore store;
    PersonStore personen;
    QString id;
    QUuid erster;
    Gross()
    {
        Project p = grossesProjekt(QStringLiteral("gross"));
        p.aufgaben[0].status = ProjektAufgabe::Status::zurAbnahme;
        einsetzen(store, p);
        id = store.projects()[0].id;
        erster = store.projects()[0].aufgaben[0].id;
    }
};

int tab(int runs)
{
    Gross g;
    ProjectStore& store = g.store;
    const QString& id = g.id;
    const QUuid erster = g.erster;

    const double bare = bench::medianMs(runs, [&] {
        const ProjektAufgabe::Status s = store.project(id)->aufgabeMitId(erster)->status;
        kx::bench::genommen(store.aendern(id, [&](Project& x) { x.setStatus(erster, naechster(s), QString(), QStringLiteral("manuell")); }), "board");
    });

    std::unique_ptr<QScrollArea> fenster;
    const double aufbau = bench::medianMs(runs, [&] {
        fenster = std::make_unique<QScrollArea>();
        fenster->setWidgetResizable(true);
        fenster->setWidget(new ProjectTasksView(store, g.personen, id, [](const QUuid&) {}));
        fenster->resize(1600, 1000);
        fenster->show();
        QApplication::processEvents();
        fenster->viewport()->repaint();
    }, [&] { fenster.reset(); });

    fenster = std::make_unique<QScrollArea>();
    fenster->setWidgetResizable(true);
    auto* board = new ProjectTasksView(store, g.personen, id, [](const QUuid&) {});
    fenster->setWidget(board);
    fenster->resize(1600, 1000);
    fenster->show();
    QApplication::processEvents();
    const Statuswechsel kapsel = statuswechsel(store, board, fenster->viewport(), id, erster, runs);
    std::printf("Board-Reiter aufgebaut und gezeichnet: %s ms (Grenze 200)\n", bench::zahl(aufbau, 1).constData());
    std::printf("Statuswechsel über die Kapsel bis gezeichnet: %s ms (Grenze 16), UI-Thread-Prozessorzeit %s ms\n",
                bench::zahl(kapsel.wandMs, 2).constData(), bench::zahl(kapsel.prozessorMs, 2).constData());
    std::printf("  Threads über alle Läufe: %s\n", kapsel.faeden.constData());
    std::printf("ProjectStore::update derselben Änderung: %s ms; Verhältnis %s\n", bench::zahl(bare, 2).constData(),
                bench::zahl(bare > 0 ? kapsel.wandMs / bare : 0.0, 2).constData());
    return 0;
}

// Only the status change, many times: for a profiler. With `imProjekt` the
// board is the tab of the whole project screen, the work pool visited before,
// and the whole window is repainted.
int status(int runs, bool imProjekt)
{
    Gross g;
    SessionStore sessions;
    BenutzerStore benutzer;
    SyncEngine sync;
    const ProjektUmgebung u{sessions, g.store, sync, benutzer, g.personen, UserDefaults::shared(), {}, {}};
    std::unique_ptr<QWidget> fenster;
    ProjectTasksView* board = nullptr;
    QWidget* malen = nullptr;
    if (imProjekt) {
        kx::bench::genommen(g.store.aendern(g.id, [](Project& p) { p.planungAktiv = true; }), "board");
        auto* screen = new ProjectDetail(*g.store.project(g.id), u);
        fenster.reset(screen);
        screen->resize(1600, 1000);
        screen->show();
        screen->setTab(ProjectTab::pool);
        bench::warten(300);
        screen->setTab(ProjectTab::board);
        bench::warten(300);
        board = screen->findChild<ProjectTasksView*>();
        malen = screen;
    } else {
        auto* bereich = new QScrollArea;
        fenster.reset(bereich);
        bereich->setWidgetResizable(true);
        board = new ProjectTasksView(g.store, g.personen, g.id, [](const QUuid&) {});
        bereich->setWidget(board);
        bereich->resize(1600, 1000);
        bereich->show();
        QApplication::processEvents();
        malen = bereich->viewport();
    }
    const Statuswechsel kapsel = statuswechsel(g.store, board, malen, g.id, g.erster, runs);
    std::printf("Statuswechsel über die Kapsel bis gezeichnet: %s ms (Grenze 16), UI-Thread-Prozessorzeit %s ms\n",
                bench::zahl(kapsel.wandMs, 2).constData(), bench::zahl(kapsel.prozessorMs, 2).constData());
    std::printf("  Threads über alle Läufe: %s\n", kapsel.faeden.constData());
    return 0;
}

// What the Board does in the 600 ms after it is first shown: each paint with
// the time, the widget and how many gate cards are built by then.
int malen()
{
    Gross g;
    struct Beobachtung : QObject {
        QElapsedTimer uhr;
        QWidget* fenster = nullptr;
        ProjectTasksView* board = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (!fenster || !o->isWidgetType())
                return false;
            auto* w = static_cast<QWidget*>(o);
            if (w->window() != fenster)
                return false;
            if (e->type() == QEvent::Paint || (e->type() == QEvent::Resize && w == board))
                std::printf("%7s ms %-6s %s %dx%d, Karten %lld\n", bench::zahl(double(uhr.nsecsElapsed()) / 1e6, 1).constData(),
                            e->type() == QEvent::Paint ? "malt" : "Größe", w->metaObject()->className(), w->width(),
                            w->height(), qlonglong(board ? board->findChildren<GateSection*>().size() : 0));
            return false;
        }
    } beobachtung;
    qApp->installEventFilter(&beobachtung);
    QScrollArea fenster;
    fenster.setWidgetResizable(true);
    fenster.resize(1600, 1000);
    beobachtung.fenster = &fenster;
    beobachtung.uhr.start();
    beobachtung.board = new ProjectTasksView(g.store, g.personen, g.id, [](const QUuid&) {});
    fenster.setWidget(beobachtung.board);
    fenster.show();
    bench::warten(600);
    qApp->removeEventFilter(&beobachtung);
    return 0;
}

int zuordnen(int runs)
{
    ProjectStore store;
    Project p = grossesProjekt(QStringLiteral("gross"));
    for (ProjektAufgabe& a : p.aufgaben) {
        a.art = ProjektAufgabe::Art::task;
        a.status = ProjektAufgabe::Status::geplant;
        a.verantwortlich.clear();
        a.verantwortlichId.reset();
        a.zugewiesenId.reset();
    }
    einsetzen(store, p);
    const QString id = store.projects()[0].id;
    std::unique_ptr<ZuordnenView> blatt;
    const double oeffnen = bench::medianMs(runs, [&] {
        blatt = std::make_unique<ZuordnenView>(store, id, [] {});
        blatt->resize(640, 560);
        blatt->show();
        QApplication::processEvents();
        blatt->repaint();
    }, [&] { blatt.reset(); });
    // The sheet shows its list only with participants to choose; without it the figure is an empty sheet.
    blatt = std::make_unique<ZuordnenView>(store, id, [] {});
    const int zeilen = blatt->liste() && blatt->liste()->model() ? blatt->liste()->model()->rowCount() : 0;
    if (blatt->ansicht() != 2 || zeilen != int(p.aufgaben.size())) {
        std::fprintf(stderr, "board zuordnen: das Blatt zeigt %d von %zu Aufgaben (Ansicht %d), die Messung misst nichts\n", zeilen,
                     p.aufgaben.size(), blatt->ansicht());
        return 1;
    }
    std::printf("Blatt mit %zu Aufgaben geöffnet und gezeichnet: %s ms (Grenze 200)\n", p.aufgaben.size(),
                bench::zahl(oeffnen, 1).constData());
    return 0;
}

bool bild(QWidget& w, const QSize& groesse, const QString& datei)
{
    w.resize(groesse);
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return w.grab().save(datei);
}

int bilder(const QString& ordner)
{
    ProjectStore store;
    PersonStore personen;
    Project gross = grossesProjekt(QStringLiteral("gross"));
    // Some entries in every state, a done group open on the first gate.
    for (std::size_t i = 0; i < gross.aufgaben.size(); i += 3)
        gross.aufgaben[i].status = ProjektAufgabe::Status::abgenommen;
    for (std::size_t i = 1; i < gross.aufgaben.size(); i += 2) {
        gross.aufgaben[i].verantwortlich.clear();
        gross.aufgaben[i].verantwortlichId.reset();
        gross.aufgaben[i].zugewiesenId.reset();
    }
    gross.gates[0].zweck = QStringLiteral("Anforderungen klären und Konzept freigeben");
    gross.gates[0].kriterien = {QStringLiteral("Lastenheft abgenommen"), QStringLiteral("Budget bestätigt")};
    gross.gates[1].freigegeben = true;
    einsetzen(store, gross);
    store.create(QStringLiteral("Leeres Projekt"));
    const std::vector<std::pair<QString, QString>> projekte{{store.projects()[1].id, QStringLiteral("gross")},
                                                            {store.projects()[0].id, QStringLiteral("leer")}};
    bool gespeichert = QDir().mkpath(ordner);
    for (const auto& [id, name] : projekte) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            const QString ende = QStringLiteral("-%1-%2.png").arg(name).arg(groesse.width());
            QScrollArea board;
            board.setWidgetResizable(true);
            board.setWidget(new ProjectTasksView(store, personen, id, [](const QUuid&) {}));
            gespeichert &= bild(board, groesse, ordner + QStringLiteral("/board") + ende);
            QScrollArea risiken;
            risiken.setWidgetResizable(true);
            risiken.setWidget(new ProjectRisksView(store, id));
            gespeichert &= bild(risiken, groesse, ordner + QStringLiteral("/risiken") + ende);
            ZuordnenView blatt(store, id, [] {});
            gespeichert &= bild(blatt, QSize(640, 560), ordner + QStringLiteral("/zuordnen") + ende);
        }
    }
    if (!gespeichert)
        return bench::nichtGemessen("board bilder", "Bilder nicht gespeichert");
    std::printf("Bilder in %s\n", qPrintable(ordner));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray modus = argc > 1 ? QByteArray(argv[1]) : QByteArray("tab");
    QTemporaryDir temp;
    qputenv("XDG_DATA_HOME", temp.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", temp.path().toUtf8());
    QApplication app(argc, argv);
    const int runs = argc > 2 && modus != "bilder" && modus != "sprintbilder" ? bench::anzahlLesen(argv[2], "runs") : 7;
    if (modus == "tab")
        return tab(runs);
    if (modus == "status" || modus == "improjekt")
        return status(runs, modus == "improjekt");
    if (modus == "zuordnen")
        return zuordnen(runs);
    if (modus == "malen")
        return malen();
    if (modus == "bilder" && argc > 2)
        return bilder(QString::fromLocal8Bit(argv[2]));
    if (modus == "sprints")
        return bench::sprints::sprintTab(runs);
    if (modus == "kanban")
        return bench::sprints::kanbanTab(runs);
    if (modus == "sprintbilder" && argc > 2)
        return bench::sprints::bilder(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "board: unbekannter Modus %s (tab, status, improjekt, malen, zuordnen, bilder DIR, sprints, kanban, sprintbilder DIR)\n", argv[1]);
    return 2;
}
