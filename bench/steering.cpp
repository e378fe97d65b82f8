// The steering view over 200 persons in 8 teams (and 4 AI agents), 200
// planning projects and 2 000 open tasks at a 16-week horizon: time to make
// and paint the utilisation area and the reporting area, and to repaint
// after a horizon change and after a changed task, beside one utilisation
// computation alone on the same data in the same run. Then the pool area
// over 2 000 ready tasks in 50 planning projects, beside the 50 work-pool
// computations alone.
//
//   steering [runs]
//   steering --zeigen PREFIX
//            shows the three areas with that data at 1600x1000 and 1024x700
//            and saves each as PREFIX<area>-<width>.png, and the follow-up
//            sheet as PREFIXnachfassen.png (the externals and bottleneck cards
//            as PREFIXexterne.png and PREFIXengpaesse.png)
#include "base/Clock.h"
#include "base/Date.h"
#include "base/Ortszeit.h"
#include "planning/Auslastung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "planning/ExternStatus.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "ui/steering/AuslastungsMatrix.h"
#include "ui/steering/EngpassSektion.h"
#include "ui/steering/ExterneModell.h"
#include "ui/steering/ExterneSektion.h"
#include "ui/steering/NachfassSheet.h"
#include "ui/steering/SteuerungView.h"
#include "ui/steering/SteuerungsRechner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QEventLoop>
#include <QListView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace kx;

// With ten tasks in each of 200 projects this data set holds 2 000 tasks. steuerWochen sets the
// horizon of the computations and also the range of the due dates, so changing it moves the data
// as well as the view.
constexpr int steuerPersonen = 200;
constexpr int steuerTeams = 8;
constexpr int steuerProjekte = 200;
constexpr int steuerAufgabenJeProjekt = 10;
constexpr int steuerWochen = 16;

// Hands over the 200 persons first and the four agents after them. steuerProjekteAnlegen picks
// participants by position over steuerPersonen + 4 entries, so a change in the number of people or
// agents here has to be made there too.
void steuerPoolAnlegen(PersonStore& personen)
{
    // Indexed by t below, so this list needs at least steuerTeams names; a higher constant alone
    // would read past its end.
    static const char* namen[] = {"Backend", "Frontend", "PMO", "Data", "Infra", "QA", "Design", "Vertrieb"};
    std::vector<Team> teams;
    for (int t = 0; t < steuerTeams; ++t)
        teams.push_back({QUuid::createUuid(), QString::fromUtf8(namen[t]), {}, std::nullopt, 0});
    std::vector<Skill> skills;
    for (const char* name : {"SAP", "Java", "Rust", "Figma", "Kubernetes", "SQL"})
        skills.push_back({QUuid::createUuid(), QString::fromUtf8(name)});
    std::vector<Person> pool;
    const QDate heute = Clock::now().date();
    for (int i = 0; i < steuerPersonen; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0'));
        // Persons 0, 5, 10 and so on get 2.5, the others 4.0, so the rows don't all divide by the
        // same capacity.
        p.kapazitaetPT = i % 5 == 0 ? 2.5 : 4.0;
        // Persons 24, 49, up to 199 stay without a team, eight in all, so the data also has people
        // outside the 8 teams.
        if (i % 25 != 24)
            p.teamId = teams[std::size_t(i % steuerTeams)].id;
        if (i % 3 == 0)
            p.skills.push_back({skills[std::size_t(i % 4)].id, 3}); // Kubernetes and SQL: nobody
        // Every seventh person gets one availability entry, its start spread over twelve weeks.
        // Person 7 starts 49 days from today and ends on day 54 (49 + 4 + 7 % 6) with prozent 0;
        // person 21 starts on day 63, ends on day 70 and gets 50, because 21 divides by 3.
        if (i % 7 == 0) {
            Verfuegbarkeit v;
            v.id = QUuid::createUuid();
            v.von = Date::fromDateTime(QDateTime(heute.addDays(7 * (i % 12)), QTime()));
            v.bis = Date::fromDateTime(QDateTime(heute.addDays(7 * (i % 12) + 4 + i % 6), QTime()));
            v.prozent = i % 3 == 0 ? 50 : 0;
            p.verfuegbarkeit.push_back(v);
        }
        pool.push_back(p);
    }
    for (int a = 0; a < 4; ++a) {
        Person k;
        k.id = QUuid::createUuid();
        k.name = QStringLiteral("Agent %1").arg(a + 1);
        k.typ = Person::Typ::kiAgent;
        // The first three agents get budgets of 2, 3 and 4. The fourth keeps the default of a new
        // Person, so both cases occur.
        if (a < 3)
            k.budgetProWoche = 2.0 + a;
        pool.push_back(k);
    }
    personen.setSkills(skills);
    personen.setTeams(teams);
    personen.setPersonen(pool);
    personen.save();
}

// Ten open tasks per project (or as asked), spread over the horizon, each on
// one of five participants linked to the pool; one in twenty is not linked,
// and some of those have given feedback. One task in six needs a skill.
void steuerProjekteAnlegen(ProjectStore& projects, const PersonStore& personen, int anzahl = steuerProjekte,
                           int aufgabenJeProjekt = steuerAufgabenJeProjekt)
{
    // The pool must already be filled by steuerPoolAnlegen: the index below runs up to
    // steuerPersonen + 3, and the skill choice divides by the number of skills, which must not be
    // zero.
    const auto& pool = personen.personen();
    for (int n = 0; n < anzahl; ++n) {
        // p is a local value that is filled here and written back with one update at the end, so
        // the store takes one change per project rather than one per task.
        Project p = projects.create(QStringLiteral("Projekt %1").arg(n));
        p.planungAktiv = true;
        for (int b = 0; b < 5; ++b) {
            Beteiligter t;
            t.id = QUuid::createUuid();
            // Each project takes the next five pool entries and wraps at 204. Project 0 has
            // entries 0 to 4, project 1 has 5 to 9, and project 40 has the four agents (200 to
            // 203) and then person 0 again.
            const Person& wer = pool[std::size_t((n * 5 + b) % (steuerPersonen + 4))];
            t.name = wer.name;
            // An unlinked participant keeps the name but has no personId. In project 18 that is b
            // = 2, since 18 + 2 divides by 20.
            if ((n + b) % 20 != 0)
                t.personId = wer.id;
            p.beteiligte.push_back(t);
        }
        for (int a = 0; a < aufgabenJeProjekt; ++a) {
            ProjektAufgabe aufgabe;
            aufgabe.id = QUuid::createUuid();
            aufgabe.titel = QStringLiteral("Aufgabe %1").arg(a);
            aufgabe.restaufwandPT = 1.0 + (n + a) % 8;
            // Due dates fall 3 to 114 days from now. The factors 7 and 11 spread them: project 1,
            // task 2 gives 7 + 22 = 29, so day 32; project 5, task 9 gives 134 % 112 = 22, so day
            // 25.
            aufgabe.faellig = Date::fromDateTime(Clock::now().addDays(3 + (n * 7 + a * 11) % (7 * steuerWochen)));
            // Tasks go round the five participants, so with ten tasks each has two and with forty
            // each has eight.
            aufgabe.zugewiesenId = p.beteiligte[std::size_t(a % 5)].id;
            if ((n + a) % 6 == 0)
                aufgabe.skillIds = {personen.skills()[std::size_t((n + a) % personen.skills().size())].id};
            p.aufgaben.push_back(aufgabe);
            // Feedback goes to tasks of unlinked participants in projects whose number divides by
            // 3, dated 0 to 16 days back. In project 18 these are tasks 2 and 7, both dated one
            // day ago (18 % 17).
            if (!p.beteiligte[std::size_t(a % 5)].personId && n % 3 == 0) {
                Rueckmeldung r = Rueckmeldung::neu(aufgabe.id, Rueckmeldung::Typ::thema, QStringLiteral("Stand"), QStringLiteral("manuell"));
                r.datum = Date::fromDateTime(Clock::now().addDays(-(n % 17)));
                p.rueckmeldungen.push_back(r);
            }
        }
        projects.update(p);
    }
}

// Runs the event loop until the view's computation has delivered a new result.
void steuerWarteAufStand(const int& staende, int vorher)
{
    // staende is a reference because a slot run from processEvents raises it while this loop
    // waits. Callers must take vorher before they trigger the change: taken afterwards, it could
    // already include the awaited result, and the loop would wait for another one.
    while (staende == vorher)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Median wall time and median UI-thread processor time of `runs` calls, in ms.
struct Messung {
    double wand = 0;
    double cpu = 0;
};
// tidy runs after both clocks have been read, so clearing up costs the figures nothing. runs must
// be at least 1, since the median is read from the middle of the sorted values; an even count
// takes the upper of the two middle ones.
Messung steuerMessen(int runs, const std::function<void()>& work, const std::function<void()>& tidy = [] {})
{
    std::vector<double> wand;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        // The processor clock is read after the wall clock starts and again before it is read, so
        // the cpu span lies inside the wall span.
        const double cpu0 = bench::threadCpuMs();
        work();
        cpu.push_back(bench::threadCpuMs() - cpu0);
        wand.push_back(double(uhr.nsecsElapsed()) / 1e6);
        tidy();
    }
    // The two lists are sorted separately, so the wall and cpu medians may come from different
    // runs.
    std::ranges::sort(wand);
    std::ranges::sort(cpu);
    return {wand[wand.size() / 2], cpu[cpu.size() / 2]};
}

// Spins a nested event loop for the given time, so timers, results and paint events of a shown
// view are handled before it is grabbed. A plain sleep would hold them all back.
void steuerWarten(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Builds its own QApplication and reads argv[2] as the prefix, so main calls it only with exactly
// two arguments and before creating an application itself.
int steuerZeigen(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    PersonStore personen;
    ProjectStore projects;
    steuerPoolAnlegen(personen);
    steuerProjekteAnlegen(projects, personen);
    // Each area gets a fresh view over the same two stores, destroyed at the end of its pass, so
    // no state carries over from one area's pictures to the next.
    for (const auto& [bereich, name] : {std::pair{SteuerungsBereich::auslastung, "auslastung"},
                                        std::pair{SteuerungsBereich::reporting, "reporting"},
                                        std::pair{SteuerungsBereich::pool, "pool"}}) {
        SteuerungView v(projects, personen, {}, bereich);
        v.setWochenHorizont(steuerWochen);
        // findChild gives null when a view has no such child, so these three pointers are used
        // only in the branches for the auslastung area.
        auto* matrix = v.findChild<AuslastungsMatrix*>(QStringLiteral("auslastungsMatrix"));
        auto* externe = v.findChild<ExterneSektion*>(QStringLiteral("externeSektion"));
        auto* engpaesse = v.findChild<EngpassSektion*>(QStringLiteral("engpassSektion"));
        // Teams 0 and 2 are switched for the pictures in both sizes and switched again before the
        // picture of the lower part.
        if (bereich == SteuerungsBereich::auslastung) {
            matrix->umschalten(personen.teams()[0].id);
            matrix->umschalten(personen.teams()[2].id);
        }
        // File names carry only the width, as in PREFIXauslastung-1600.png, so two sizes of equal
        // width would overwrite each other.
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            v.resize(groesse);
            v.show();
            steuerWarten(400);
            v.grab().save(praefix + QString::fromLatin1(name) + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
        if (bereich == SteuerungsBereich::auslastung) {
            // The lower part of the area: agents, externals, bottlenecks.
            matrix->umschalten(personen.teams()[0].id);
            matrix->umschalten(personen.teams()[2].id);
            v.resize(1600, 1000);
            steuerWarten(300);
            v.grab().save(praefix + QStringLiteral("auslastung-unten.png"));
            externe->grab().save(praefix + QStringLiteral("externe.png"));
            engpaesse->grab().save(praefix + QStringLiteral("engpaesse.png"));
            // The click below aims at the button of row 0, which exists only if the model has a
            // row.
            if (externe->modell()->rowCount() > 0) {
                // Item views take mouse input through their viewport, so the events go there and
                // the point is given in its coordinates.
                QWidget* flaeche = externe->liste()->viewport();
                const QPointF punkt = externe->knopfRechteck(0).center();
                for (const QEvent::Type art : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    // Qt expects buttons to hold the state after the event: the left button is
                    // down for the press and nothing is down for the release. sendEvent delivers
                    // at once and doesn't take ownership, so the event can live on the stack.
                    QMouseEvent maus(art, punkt, flaeche->mapToGlobal(punkt), Qt::LeftButton,
                                     art == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
                    QApplication::sendEvent(flaeche, &maus);
                }
                steuerWarten(400);
                // The sheet is looked up only after the wait, as it comes into being through the
                // click; if none is found, no picture is written.
                if (QWidget* blatt = v.findChild<NachfassSheet*>())
                    blatt->grab().save(praefix + QStringLiteral("nachfassen.png"));
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    // Declared before the stores so that it is destroyed after them: the directory is removed with
    // this object and must outlast whatever uses it.
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    // Decided before argv[1] is read as a number of runs and before the QApplication below, since
    // a process may hold only one.
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return steuerZeigen(argc, argv);
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));

    PersonStore personen;
    ProjectStore projects;
    steuerPoolAnlegen(personen);
    steuerProjekteAnlegen(projects, personen);
    const std::vector<Project> alle = projects.projects().toVector();
    std::printf("Daten: %d Personen in %d Teams, %zu Projekte, %d offene Aufgaben, %d Wochen\n", steuerPersonen, steuerTeams,
                alle.size(), steuerProjekte * steuerAufgabenJeProjekt, steuerWochen);

    // The yardstick: the ratios for the two areas, the horizon change and the changed task divide
    // by this median. Testing the rows makes use of the result, and an empty one shows up in the
    // output.
    const double rechnen = bench::medianMs(laeufe, [&] {
        const auto a = Arbeitspool::auslastung(alle, personen.personen(), personen.region(), steuerWochen, Date::now());
        if (a.zeilen.empty())
            std::printf("leer\n");
    });

    // The one shared computation of the view, all sections' figures included.
    SteuerungsStand::Eingabe eingabe{projects.projects(), personen.personen(), personen.skills(), personen.teams(),
                                     personen.region(), steuerWochen, Date::now()};
    // The input is assembled outside the timed part, so this covers the computation alone, called
    // directly without a view.
    const double gemeinsam = bench::medianMs(laeufe, [&] {
        if (SteuerungsStand::berechnen(eingabe).auslastung.zeilen.empty())
            std::printf("leer\n");
    });
    // restart returns the elapsed time and begins again at zero, so each loop gets its own figure.
    // These are single passes in whole milliseconds, not medians; a part that takes 0.8 ms prints
    // as 0.
    QElapsedTimer teile;
    teile.start();
    for (const Project& p : alle)
        if (Arbeitspool::externe(p, eingabe.heute).size() > 1000)
            std::printf("viele\n");
    const qint64 externeMs = teile.restart();
    for (const Project& p : alle)
        if (Arbeitspool::engpaesse(p, personen.personen(), personen.skills(), eingabe.heute).size() > 1000)
            std::printf("viele\n");
    const qint64 engpassMs = teile.restart();
    for (const Project& p : alle)
        if (Arbeitspool::pool(p, personen.personen(), personen.skills(), eingabe.heute).size() > 1000)
            std::printf("viele\n");
    const qint64 poolMs = teile.restart();

    std::printf("gemeinsame Rechnung aller Abschnitte: %s ms (externe %lld, engpaesse %lld, pool %lld ms)\n",
                bench::zahl(gemeinsam, 1).constData(), externeMs, engpassMs, poolMs);

    // Declared after the stores it refers to and emptied before they are flushed, so no view
    // outlives its data.
    std::unique_ptr<SteuerungView> view;
    // Only ever counts up, across all views made here; users compare it with a value noted
    // beforehand instead of resetting it.
    int staende = 0;
    // Results that came after the first one while a view was made and painted:
    // the first is computed as the view shows, for the horizon set by then.
    int spaeteStaende = 0;
    // As in the main window's detail column: made, set to the horizon, painted.
    const auto anlegen = [&](SteuerungsBereich bereich) {
        // The counter is connected before the horizon is set and the view shown, so results from
        // either step are counted. Setting the horizon before show lets the view start with the
        // right number of weeks.
        view = std::make_unique<SteuerungView>(projects, personen, SteuerungView::Aktionen{}, bereich);
        QObject::connect(&view->rechner(), &SteuerungsRechner::neuerStand, [&] { ++staende; });
        view->setWochenHorizont(steuerWochen);
        view->resize(1600, 1000);
        const int vorher = staende;
        view->show();
        // repaint paints at once, whereas update would only queue it and could leave the painting
        // outside the measured time. processEvents then handles what showing has queued, late
        // results included.
        view->repaint();
        QApplication::processEvents();
        spaeteStaende += staende - vorher;
    };
    // Destroying the view is the tidy step, so the times cover making and painting only, and each
    // run starts without an old view.
    const Messung auslastungM = steuerMessen(laeufe, [&] { anlegen(SteuerungsBereich::auslastung); }, [&] { view.reset(); });
    const Messung reportingM = steuerMessen(laeufe, [&] { anlegen(SteuerungsBereich::reporting); }, [&] { view.reset(); });
    const double auslastung = auslastungM.wand;
    const double reporting = reportingM.wand;

    // This view stays for the next two measurements, which therefore time a change in a standing
    // view. Making it isn't timed, but it does count towards spaeteStaende, which with 15 runs
    // sums over 31 views.
    anlegen(SteuerungsBereich::auslastung);
    int horizont = steuerWochen;
    const double horizontWechsel = bench::medianMs(laeufe, [&] {
        // Alternates 15, 16, 15 and so on, so each run brings a real change; the wait below ends
        // only when a new result arrives.
        horizont = horizont == steuerWochen ? steuerWochen - 1 : steuerWochen;
        const int vorher = staende;
        view->setWochenHorizont(horizont);
        steuerWarteAufStand(staende, vorher);
        view->repaint();
    });
    // After an odd number of runs the horizon stands at 15, so it is put back to 16 before the
    // task change is measured.
    view->setWochenHorizont(steuerWochen);
    QApplication::processEvents();
    const QString projektId = projects.projects()[0].id;
    // Only the start value of the toggle: the first run writes 5, the second 3, so the effort
    // differs from one run to the next.
    double rest = 3;
    const double aufgabeGeaendert = bench::medianMs(laeufe, [&] {
        rest = rest == 3 ? 5 : 3;
        const int vorher = staende;
        // Changes the task through the store, so the time runs from the edit through the view's
        // recomputation to the finished repaint. Index 0 is valid because each project here has
        // ten tasks.
        kx::bench::genommen(projects.aendern(projektId, [&](Project& p) { p.aufgaben[0].restaufwandPT = rest; }), "steering");
        steuerWarteAufStand(staende, vorher);
        view->repaint();
    });
    // The view goes first, then both stores are flushed before bench::privateUmgebung is given
    // another folder, so this data is settled before the second set starts.
    view.reset();
    projects.flush();
    personen.flush();

    // The pool area: 2 000 ready tasks in 50 planning projects of their own.
    QTemporaryDir poolOrdner;
    bench::privateUmgebung(poolOrdner.path());
    PersonStore poolPersonen;
    ProjectStore poolProjekte;
    steuerPoolAnlegen(poolPersonen);
    // 50 projects with 40 tasks each give 2 000 tasks again, now in a quarter of the projects.
    steuerProjekteAnlegen(poolProjekte, poolPersonen, 50, 40);
    const std::vector<Project> poolAlle = poolProjekte.projects().toVector();
    std::size_t bereit = 0;
    const double poolRechnen = bench::medianMs(laeufe, [&] {
        // Set back in each run; otherwise the number printed at the end would be the sum over all
        // runs.
        bereit = 0;
        // Taken once per run, so all 50 projects are judged against the same time.
        const Date jetzt = Date::now();
        for (const Project& p : poolAlle)
            bereit += Arbeitspool::pool(p, poolPersonen.personen(), poolPersonen.skills(), jetzt).size();
    });
    // Unlike anlegen, this sets no horizon and counts no results; destroying the view is again
    // handed over separately as the tidy step.
    const double poolMalen = bench::medianMs(
        laeufe,
        [&] {
            view = std::make_unique<SteuerungView>(poolProjekte, poolPersonen, SteuerungView::Aktionen{}, SteuerungsBereich::pool);
            view->resize(1600, 1000);
            view->show();
            view->repaint();
        },
        [&] { view.reset(); });
    poolProjekte.flush();
    poolPersonen.flush();

    std::printf("eine Auslastungsrechnung (16 Wochen): %s ms\n", bench::zahl(rechnen, 1).constData());
    // The ratio sets wall time against the bare computation: 120 ms for the area and 40 ms for the
    // computation would print 3.00. A yardstick of 0 prints 0 instead of dividing by it.
    std::printf("Bereich Auslastung anlegen und malen: %s ms (Ziel ≤ 250), UI-Thread %s ms, Verhältnis %s\n",
                bench::zahl(auslastung, 1).constData(), bench::zahl(auslastungM.cpu, 1).constData(),
                bench::zahl(rechnen > 0 ? auslastung / rechnen : 0, 2).constData());
    std::printf("Bereich Reporting anlegen und malen: %s ms (Ziel ≤ 250), UI-Thread %s ms, Verhältnis %s\n",
                bench::zahl(reporting, 1).constData(), bench::zahl(reportingM.cpu, 1).constData(),
                bench::zahl(rechnen > 0 ? reporting / rechnen : 0, 2).constData());
    std::printf("weitere Rechnungen nach dem Anlegen: %d (Ziel 0)\n", spaeteStaende);
    std::printf("Horizont geändert bis neu gemalt: %s ms (Ziel ≤ 150), Verhältnis %s\n", bench::zahl(horizontWechsel, 1).constData(),
                bench::zahl(rechnen > 0 ? horizontWechsel / rechnen : 0, 2).constData());
    std::printf("Aufgabe geändert bis neu gemalt: %s ms (Ziel ≤ 150), Verhältnis %s\n", bench::zahl(aufgabeGeaendert, 1).constData(),
                bench::zahl(rechnen > 0 ? aufgabeGeaendert / rechnen : 0, 2).constData());
    std::printf("Pool: %zu bereite Aufgaben in %zu Projekten\n", bereit, poolAlle.size());
    std::printf("die 50 Arbeitspool-Rechnungen allein: %s ms\n", bench::zahl(poolRechnen, 1).constData());
    // The pool area is compared with its own yardstick, the 50 pool computations, as it shows
    // other data than the areas above.
    std::printf("Bereich Pool anlegen und malen: %s ms (Ziel ≤ 300), Verhältnis %s\n", bench::zahl(poolMalen, 1).constData(),
                bench::zahl(poolRechnen > 0 ? poolMalen / poolRechnen : 0, 2).constData());
    return 0;
}
