/*
 * Measures what an edit costs on the sprint tab and the Kanban board, and saves pictures of both.
 * Each mode generates a project, puts it into a ProjectStore and shows the tab in a scroll area.
 * The two measuring modes take the build time, then the bare store change with no tab open, then
 * the same kind of edit through the widgets. They compare the store's change counter with the
 * number of runs before printing, so an edit that did not arrive ends in an error instead of a
 * figure. Limits are only printed: exceeding one does not change the return value.
 */
#include "SprintBench.h"

#include "model/Project.h"
#include "stores/ProjectStore.h"
#include "support/NichtGemessen.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "support/BenchUmgebung.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/sprints/AufgabenListe.h"
#include "ui/sprints/SprintAufgabenModell.h"
#include "ui/sprints/KanbanSection.h"
#include "ui/sprints/KanbanSpalte.h"
#include "ui/sprints/SprintKarte.h"
#include "ui/sprints/SprintSection.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>

#include <cstdio>
#include <memory>

namespace kx::bench::sprints {

namespace {

using Status = ProjektAufgabe::Status;

// 2 000 tasks and milestones in every status; 20 sprints, the first 12
// closed, holding two thirds of the tasks; the rest is the backlog.
Project sprintProjekt(Projektmethode methode, int aufgabenZahl, int sprintZahl)
{
    ProjectGenerator generator;
    Project p = generator.project(0);
    p.name = methode == Projektmethode::kanban ? QStringLiteral("Kanban-Fluss") : QStringLiteral("Sprintprojekt");
    p.serverRolle.reset();
    p.methode = methode;
    p.sprints.clear();
    // Sprints follow one another without overlap: each starts 14 days after the last and ends on
    // its 14th day in the evening. Sprint 1 runs from 5 to 18 January, sprint 2 from 19 January to
    // 1 February.
    for (int i = 0; i < sprintZahl; ++i) {
        Sprint s;
        s.id = QUuid::createUuid();
        s.nummer = i + 1;
        s.name = QStringLiteral("Sprint %1").arg(i + 1);
        s.ziel = QStringLiteral("Inkrement %1 ausliefern").arg(i + 1);
        s.start = Date::fromDateTime(QDateTime(QDate(2026, 1, 5).addDays(14 * i), QTime(9, 0)));
        s.ende = Date::fromDateTime(QDateTime(QDate(2026, 1, 18).addDays(14 * i), QTime(18, 0)));
        // Integer arithmetic: 20 sprints give 12 closed ones, 2 sprints give 1. The last sprint
        // stays open, and `sprintTab` edits exactly that one.
        s.abgeschlossen = i < sprintZahl * 3 / 5;
        p.sprints.push_back(s);
    }
    // The generated tasks are copied before the list is cleared, since they serve as templates
    // over and over. There must be at least one, as the index below is taken modulo their number.
    const auto vorlage = p.aufgaben;
    p.aufgaben.clear();
    for (int i = 0; int(p.aufgaben.size()) < aufgabenZahl; ++i) {
        ProjektAufgabe a = vorlage[std::size_t(i) % vorlage.size()];
        a.id = QUuid::createUuid();
        a.nummer = 0;
        a.art = i % 9 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.status = alleAufgabenStatus[std::size_t(i) % alleAufgabenStatus.size()];
        a.aufwandPT = double(i % 5) + 0.5;
        // The template may bring its own completion date, so it is cleared first. Only accepted
        // tasks get a new one, one to ten days after their creation.
        a.erledigtAm.reset();
        if (a.status == Status::abgenommen)
            a.erledigtAm = a.createdAt.addSeconds(86400.0 * (i % 10 + 1));
        // Every third task stays in the backlog: of 2 000 that is 667, and 1 333 go to sprints.
        // Task 22 lands in the third of 20 sprints, task 21 in none. The check for zero sprints
        // comes first because the index would otherwise be taken modulo zero.
        a.sprintId = sprintZahl > 0 && i % 3 != 0 ? std::optional(p.sprints[std::size_t(i) % p.sprints.size()].id) : std::nullopt;
        p.aufgaben.push_back(std::move(a));
    }
    p.wipLimits = {{QStringLiteral("inArbeit"), 300}, {QStringLiteral("inTest"), 400}};
    p.nummerierungAbgleichen();
    return p;
}

// Replaces the content of a freshly created project with `p`. The assignment also overwrites the
// id, so it is put back at once; callers look the project up by the returned id.
QString einsetzen(ProjectStore& store, const Project& p)
{
    const QString id = store.create(p.name).id;
    kx::bench::genommen(store.aendern(id, [&](Project& ziel) {
        ziel = p;
        ziel.id = id;
    }), "SprintBench");
    return id;
}

// The scroll area takes ownership of `inhalt`, so dropping the returned pointer deletes the tab
// too. `repaint` draws immediately instead of queuing, which puts the painting inside the time
// measured around this call.
std::unique_ptr<QScrollArea> fenster(QWidget* inhalt)
{
    auto f = std::make_unique<QScrollArea>();
    f->setWidgetResizable(true);
    f->setWidget(inhalt);
    f->resize(1600, 1000);
    f->show();
    QApplication::processEvents();
    f->viewport()->repaint();
    return f;
}

void ausgeben(const char* was, double ms, int grenze, int stellen)
{
    std::printf("%s: %s ms (Grenze %d)\n", was, zahl(ms, stellen).constData(), grenze);
}

void verhaeltnis(double ms, double bare)
{
    std::printf("ProjectStore-Änderung allein: %s ms; Verhältnis %s\n", zahl(bare, 2).constData(),
                zahl(bare > 0 ? ms / bare : 0.0, 2).constData());
}

} // namespace

int sprintTab(int runs)
{
    ProjectStore store;
    const QString id = einsetzen(store, sprintProjekt(Projektmethode::scrum, 2000, 20));
    const QUuid sprintId = store.project(id)->sprints.back().id;

    std::unique_ptr<QScrollArea> f;
    // The second function drops the window, so that each build starts without an older tab
    // listening to the store.
    const double aufbau = medianMs(runs, [&] { f = fenster(new SprintSection(store, id, [](const QUuid&) {})); }, [&] { f.reset(); });

    int n = 0;
    const double bare = medianMs(runs, [&] {
        // The name alternates between `Sprint 20x` and `Sprint 20y`, so each run really changes
        // it.
        const QString name = QStringLiteral("Sprint 20") + QString(++n % 2 ? u'x' : u'y');
        kx::bench::genommen(store.aendern(id, [&](Project& p) { p.sprints.back().name = name; }), "SprintBench");
    });

    auto* tab = new SprintSection(store, id, [](const QUuid&) {});
    f = fenster(tab);
    // The last sprint's card, reached as the screen reaches it: through its list.
    auto* liste = tab->findChild<ZeilenListe*>(QStringLiteral("sprintKarten"));
    // The list is asked to show the card by its key, the bare sprint id, with `/zu` added for a
    // closed sprint. Without this step the card may not be built yet, and the lookup below returns
    // null.
    if (liste)
        liste->zeigen(sprintId.toString(QUuid::WithoutBraces)
                      + (store.project(id)->sprints.back().abgeschlossen ? QStringLiteral("/zu") : QString()));
    SprintKarte* karte = tab->karte(sprintId);
    if (!karte) {
        std::fprintf(stderr, "board sprints: die Karte des letzten Sprints wurde nicht gebaut\n");
        return 1;
    }
    QLineEdit* name = karte->nameFeld();
    name->setFocus();
    // Puts the cursor at the end with nothing selected, so each key appends a letter instead of
    // replacing the name.
    name->end(false);
    const qint64 zaehlerVorher = store.changeCounter();
    const double taste = medianMs(runs, [&] {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(name, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(name, &los);
        QApplication::processEvents();
        f->viewport()->repaint();
    });
    // Each keystroke must be saved as exactly one change: 7 runs have to raise the counter by 7.
    // The counter was read after the tab was built, so only the typing counts.
    if (store.changeCounter() != zaehlerVorher + runs) {
        std::fprintf(stderr, "board sprints: %lld von %d Zeichen gespeichert, die Messung misst nichts\n",
                     static_cast<long long>(store.changeCounter() - zaehlerVorher), runs);
        return 1;
    }
    ausgeben("Sprint-Reiter aufgebaut und gezeichnet", aufbau, 200, 1);
    ausgeben("Ein Zeichen im Sprint-Namen bis gezeichnet", taste, 16, 2);
    verhaeltnis(taste, bare);
    store.flush();
    return 0;
}

int kanbanTab(int runs)
{
    ProjectStore store;
    const QString id = einsetzen(store, sprintProjekt(Projektmethode::kanban, 2000, 20));
    const std::vector<Status> spalten(alleAufgabenStatus.begin(), alleAufgabenStatus.end());

    std::unique_ptr<QScrollArea> f;
    const double aufbau = medianMs(runs, [&] { f = fenster(new KanbanSection(store, id, [](const QUuid&) {}, spalten)); },
                                   [&] { f.reset(); });

    // The first card of "Bearbeitung" goes to "Abnahme" and back.
    const QUuid karte = [&] {
        // Takes the first matching task in stored order; milestones are passed over. The null id
        // stands for no match.
        for (const ProjektAufgabe& a : store.project(id)->aufgaben)
            if (a.status == Status::inBearbeitung && a.art == ProjektAufgabe::Art::task)
                return a.id;
        return QUuid();
    }();
    // Reads the current status from the store at each call, so successive changes move the card to
    // and fro without a counter.
    const auto naechster = [&] {
        return store.project(id)->aufgabeMitId(karte)->status == Status::inBearbeitung ? Status::zurAbnahme : Status::inBearbeitung;
    };
    const double bare = medianMs(runs, [&] {
        const Status s = naechster();
        kx::bench::genommen(store.aendern(id, [&](Project& p) { p.setStatus(karte, s, QString(), QStringLiteral("manuell")); }), "SprintBench");
    });

    auto* tab = new KanbanSection(store, id, [](const QUuid&) {}, spalten);
    f = fenster(tab);
    const qint64 zaehlerVorher = store.changeCounter();
    const double wechsel = medianMs(runs, [&] {
        // The starting column is read anew in each run, because the card changes columns. It may
        // not even start in the first one: after 7 bare changes it already sits in `zurAbnahme`.
        const Status von = store.project(id)->aufgabeMitId(karte)->status;
        AufgabenListe* liste = tab->spalte(von)->liste();
        // The menu belongs to this run and is not opened; triggering its entry is enough to make
        // the change.
        std::unique_ptr<QMenu> menu = liste->statusMenu(liste->modell().zeileVon(karte));
        for (QAction* a : menu->actions())
            if (a->text() == uiLabel(naechster()))
                a->trigger();
        QApplication::processEvents();
        f->viewport()->repaint();
    });
    // A menu without the wanted entry changes nothing, and the figure is a bare repaint.
    if (store.changeCounter() != zaehlerVorher + runs) {
        std::fprintf(stderr, "board kanban: %lld von %d Statuswechseln gespeichert, die Messung misst nichts\n",
                     static_cast<long long>(store.changeCounter() - zaehlerVorher), runs);
        return 1;
    }
    ausgeben("Kanban-Board aufgebaut und gezeichnet", aufbau, 200, 1);
    ausgeben("Statuswechsel über eine Karte bis gezeichnet", wechsel, 30, 2);
    verhaeltnis(wechsel, bare);
    store.flush();
    return 0;
}

int bilder(const QString& ordner)
{
    ProjectStore store;
    const QString scrum = einsetzen(store, sprintProjekt(Projektmethode::scrum, 2000, 20));
    const QString kanban = einsetzen(store, sprintProjekt(Projektmethode::kanban, 2000, 20));
    const QString kleinScrum = einsetzen(store, sprintProjekt(Projektmethode::scrum, 9, 2));
    const QString kleinKanban = einsetzen(store, sprintProjekt(Projektmethode::kanban, 9, 0));
    const std::vector<Status> spalten(alleAufgabenStatus.begin(), alleAufgabenStatus.end());
    // The flag chooses the section to build; inside the loop its name hides the function
    // `sprintTab`. The small Kanban project has no sprints at all, so its nine tasks carry no
    // sprint id.
    const std::vector<std::tuple<QString, QString, bool>> faelle{{scrum, QStringLiteral("sprints-gross"), true},
                                                                 {kleinScrum, QStringLiteral("sprints-klein"), true},
                                                                 {kanban, QStringLiteral("kanban-gross"), false},
                                                                 {kleinKanban, QStringLiteral("kanban-klein"), false}};
    bool gespeichert = QDir().mkpath(ordner);
    for (const auto& [id, name, sprintTab] : faelle) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            QScrollArea f;
            f.setWidgetResizable(true);
            if (sprintTab)
                f.setWidget(new SprintSection(store, id, [](const QUuid&) {}));
            else
                f.setWidget(new KanbanSection(store, id, [](const QUuid&) {}, spalten));
            f.resize(groesse);
            f.show();
            // Several turns, because handling one round of layout events can queue the next, and
            // the picture should show the finished layout.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            // A failed save is remembered but does not stop the loop, so the remaining pictures
            // are still attempted.
            gespeichert &= f.grab().save(ordner + QStringLiteral("/%1-%2.png").arg(name).arg(groesse.width()));
        }
    }
    if (!gespeichert)
        return nichtGemessen("board sprintbilder", "Bilder nicht gespeichert");
    std::printf("Bilder in %s\n", qPrintable(ordner));
    return 0;
}

} // namespace kx::bench::sprints
