// The Status tab of a project with 2 000 tasks, 30 gates, a pool of 200
// persons and 300 analysed meetings: the roll-up, the analysis and the
// decision log built and painted, beside the bare criticality and escalation
// computations on the same data in the same run; and one keystroke in a cell
// of a RACI matrix of 300 rows until it is saved and painted.
//
//   status_tab [runs]
//   status_tab --zeigen PREFIX   saves the tab at 1600x1000 and 1024x700, top
//                                and scrolled to the decision log, as PREFIX-*.png
#include "base/Clock.h"
#include "base/Ortszeit.h"
#include "planning/Arbeitspool.h"
#include "planning/SkillEngpass.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/Nachgefuehrt.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/overview/EntscheidungsLog.h"
#include "ui/overview/ProjektRollup.h"
#include "ui/overview/ProjektStatusView.h"
#include "ui/overview/RaciKarte.h"
#include "ui/overview/RaciSection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using namespace kx;

void statusPool(PersonStore& personen)
{
    std::vector<Skill> skills;
    for (int i = 0; i < 20; ++i)
        skills.push_back({QUuid::createUuid(), QStringLiteral("Skill %1").arg(i)});
    std::vector<Person> pool;
    for (int i = 0; i < 200; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i);
        p.kapazitaetPT = 4;
        p.skills.push_back({skills[std::size_t(i) % skills.size()].id, 1 + i % 5});
        pool.push_back(p);
    }
    personen.setSkills(skills);
    personen.setPersonen(pool);
}

QString statusProjekt(ProjectStore& projects, SessionStore& sessions, const PersonStore& personen)
{
    Project p = projects.create(QStringLiteral("Werk Nord"));
    p.planungAktiv = true;
    for (int i = 0; i < 40; ++i)
        p.beteiligte.push_back({.id = QUuid::createUuid(), .name = QStringLiteral("Person %1").arg(i),
                                .personId = personen.personen()[std::size_t(i)].id});
    const QDateTime jetzt = Clock::now();
    for (int g = 0; g < 30; ++g)
        p.gates.push_back({.id = QUuid::createUuid(), .name = QStringLiteral("G%1").arg(g + 1),
                           .zieldatum = Date::fromDateTime(jetzt.addDays(7 * (g + 1))), .freigegeben = g < 3, .reihenfolge = g});
    for (int i = 0; i < 2000; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Arbeitspaket %1").arg(i);
        a.art = i % 25 == 0 ? ProjektAufgabe::Art::topic : ProjektAufgabe::Art::task;
        a.status = i % 7 == 0 ? ProjektAufgabeStatus::abgenommen : i % 11 == 0 ? ProjektAufgabeStatus::zurAbnahme : ProjektAufgabeStatus::geplant;
        a.gateId = p.gates[std::size_t(i) % p.gates.size()].id;
        if (i % 4 != 0)
            a.restaufwandPT = 0.5 + i % 6;
        a.zugewiesenId = p.beteiligte[std::size_t(i) % p.beteiligte.size()].id;
        p.aufgaben.push_back(std::move(a));
    }
    p.zeitEingang = {Taetigkeit{.stunden = 2.5}};
    p.analysis = ProjectAnalysis{.status = QStringLiteral("Person 1 und Person 2 halten den Termin."),
                                 .summary = QStringLiteral("Die Schnittstellen sind zur Hälfte abgenommen."),
                                 .struktur = {QStringLiteral("AP 1"), QStringLiteral("AP 2")}};
    for (int i = 0; i < 300; ++i)
        p.raci.push_back({.id = QUuid::createUuid(), .aufgabe = QStringLiteral("Deliverable %1").arg(i),
                          .responsible = QStringLiteral("Person %1").arg(i % 40), .accountable = QStringLiteral("Person 3, Person 4")});
    projects.update(p);
    for (int i = 0; i < 300; ++i) {
        Session s;
        s.id = QStringLiteral("m%1").arg(i);
        s.title = QStringLiteral("Jour fixe %1").arg(i);
        s.createdAt = Date::fromDateTime(jetzt.addDays(-i));
        s.projectId = p.id;
        s.analysis.emplace();
        s.analysis->entscheidungen = {QStringLiteral("Person %1 übernimmt die Abnahme.").arg(i % 40), QStringLiteral("Termin bleibt.")};
        sessions.add(s);
    }
    return p.id;
}

// The tab as the project screen stacks it.
QWidget* statusTab(const UebersichtUmgebung& u)
{
    auto* tab = new QWidget;
    auto* stapel = new QVBoxLayout(tab);
    stapel->addWidget(new ProjektRollup(u));
    stapel->addWidget(new ProjektStatusView(u));
    stapel->addWidget(new EntscheidungsLog(u));
    return tab;
}

int zeigen(const UebersichtUmgebung& u, const QString& praefix)
{
    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    rahmen.setWidget(statusTab(u));
    rahmen.show();
    for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
        rahmen.resize(groesse);
        for (const bool unten : {false, true}) {
            QApplication::processEvents();
            const QWidget* log = rahmen.widget()->findChild<EntscheidungsLog*>();
            rahmen.verticalScrollBar()->setValue(unten ? log->mapTo(rahmen.widget(), QPoint(0, 0)).y() - 200 : 0);
            QApplication::processEvents();
            rahmen.grab().save(praefix + QStringLiteral("-%1%2.png").arg(groesse.width()).arg(unten ? QStringLiteral("-log") : QString()));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const bool zeigeModus = argc == 3 && qstrcmp(argv[1], "--zeigen") == 0;
    const int laeufe = argc > 1 && !zeigeModus ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    SyncEngine sync;
    statusPool(personen);
    const QString id = statusProjekt(projects, sessions, personen);
    const UebersichtUmgebung u{.projects = projects, .personen = personen, .sessions = sessions, .sync = sync, .projectId = id};
    if (zeigeModus)
        return zeigen(u, QString::fromLocal8Bit(argv[2]));

    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    rahmen.resize(1600, 1000);
    rahmen.show();
    // Wall time and the UI thread's processor time of one build and paint.
    std::vector<double> cpu;
    const auto bauenUndMalen = [&](const std::function<QWidget*()>& bauen) {
        cpu.clear();
        const double wand = bench::medianMs(laeufe, [&] {
            const double vorher = bench::threadCpuMs();
            rahmen.setWidget(bauen());
            rahmen.repaint();
            cpu.push_back(bench::threadCpuMs() - vorher);
        }, [&] { delete rahmen.takeWidget(); });
        std::ranges::sort(cpu);
        return std::pair{wand, cpu[cpu.size() / 2]};
    };
    const auto [zeigen, zeigenCpu] = bauenUndMalen([&] { return statusTab(u); });
    const auto [rollup, rollupCpu] = bauenUndMalen([&] { return new ProjektRollup(u); });
    const auto [auswertung, auswertungCpu] = bauenUndMalen([&] { return new ProjektStatusView(u); });
    const auto [log, logCpu] = bauenUndMalen([&] { return new EntscheidungsLog(u); });

    const Project& p = *projects.project(id);
    const Date heute = Date::now();
    const double rechnen = bench::medianMs(laeufe, [&] {
        const auto k = Arbeitspool::kritikalitaet(p, personen.personen(), heute);
        const auto e = Arbeitspool::eskalationen(p, personen.personen(), personen.skills(), heute);
        if (k.size() + std::size_t(e.size()) == 0)
            std::printf(" ");
    });

    auto* raci = new RaciSection(u, {});
    rahmen.setWidget(raci);
    QApplication::processEvents();
    // The rows are built as far as the view shows: a cell of the last one built.
    const QList<RaciKarte*> karten = raci->karten();
    if (karten.isEmpty()) {
        std::fprintf(stderr, "status_tab: keine RACI-Zeile gebaut, der Tastendruck misst nichts\n");
        return 1;
    }
    QLineEdit* zelle = karten.back()->zelle(2);
    zelle->setFocus();
    const qint64 zaehlerVorher = projects.changeCounter();
    int nichtGefolgt = 0;
    // The key, its save, the section following its project in the next turn, the paint.
    const double taste = bench::medianMs(laeufe, [&] {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(zelle, &druck);
        QCoreApplication::sendPostedEvents();
        rahmen.repaint();
        if (!bench::nachgefuehrt(rahmen))
            ++nichtGefolgt;
    });
    if (projects.changeCounter() != zaehlerVorher + laeufe || nichtGefolgt > 0) {
        std::fprintf(stderr, "status_tab: %lld von %d Tastendrücken gespeichert, %d nicht nachgeführt, die Messung misst nichts\n",
                     static_cast<long long>(projects.changeCounter() - zaehlerVorher), laeufe, nichtGefolgt);
        return 1;
    }

    std::printf("Status-Tab bauen und malen: %s ms (Ziel ≤ 100), UI-Prozessorzeit %s ms\n", bench::zahl(zeigen, 1).constData(),
                bench::zahl(zeigenCpu, 1).constData());
    std::printf("  davon nackt kritikalitaet + eskalationen: %s ms (Verhältnis %s)\n", bench::zahl(rechnen, 1).constData(),
                bench::zahl(rechnen > 0 ? zeigen / rechnen : 0, 1).constData());
    for (const auto& [name, wand, prozessor] : {std::tuple{"Rollup", rollup, rollupCpu}, std::tuple{"Auswertung", auswertung, auswertungCpu},
                                                std::tuple{"Entscheidungs-Log", log, logCpu}})
        std::printf("  %s allein: %s ms, UI-Prozessorzeit %s ms\n", name, bench::zahl(wand, 1).constData(),
                    bench::zahl(prozessor, 1).constData());
    std::printf("Ein Tastendruck in einer Zelle von 300 RACI-Zeilen: %s ms (Ziel ≤ 16)\n", bench::zahl(taste, 2).constData());
    return 0;
}
