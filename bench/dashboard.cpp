// The Übersicht tab of a project with 2 000 tasks, 12 gates and a pool of
// 200 persons: one task change until the dashboard is recomputed and
// repainted, beside the bare planning computations on the same data in the
// same run; and 20 PDFs of 5 MB imported by the document import, with the
// longest stretch the UI thread was busy meanwhile.
//
//   dashboard [runs]
//   dashboard --zeigen PREFIX
//             shows the Übersicht of that project and of an empty one, the
//             Status and Team tabs and the drop hint at 1600x1000 and
//             1024x700 and saves each as PREFIX<name>-<width>.png
#include "base/Clock.h"
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "planning/Uebersichtszahlen.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/Nachgefuehrt.h"
#include "support/NichtGemessen.h"
#include "support/TestPdf.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/GovernanceSection.h"
#include "ui/overview/DropZiel.h"
#include "ui/overview/ProjektUebersicht.h"
#include "ui/overview/RaciSection.h"
#include "model/ProjectTemplates.h"
#include <QLineEdit>
#include "ui/project/ProjectDetail.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace kx;

// grossesProjekt links the first 40 pool persons to the project by index, so this must not fall
// below 40.
constexpr int poolPersonen = 200;
constexpr int gateAnzahl = 12;
// The timed change in main reaches task indices up to 999, so at least 1000 tasks are needed.
constexpr int aufgabenAnzahl = 2000;

// Fills the store that grossesProjekt reads from and so has to run before it. Skills and persons
// are built together because a person refers to a skill by its freshly made id, not by its name.
void poolAnlegen(PersonStore& personen)
{
    std::vector<Skill> skills;
    for (int i = 0; i < 20; ++i)
        skills.push_back({QUuid::createUuid(), QStringLiteral("Skill %1").arg(i)});
    std::vector<Person> pool;
    for (int i = 0; i < poolPersonen; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i);
        p.kapazitaetPT = 4;
        // Person i gets skill i % 20 with the value 1 + i % 5. As 20 is a multiple of 5, the ten
        // holders of one skill share the same value: persons 7, 27, 47 and so on hold Skill 7 with
        // 3.
        p.skills.push_back({skills[std::size_t(i) % skills.size()].id, 1 + i % 5});
        pool.push_back(p);
    }
    personen.setSkills(skills);
    personen.setPersonen(pool);
    personen.save();
}

// A planning project: gates with target dates, tasks spread over them, most
// with an estimate and a responsible pool person, some due, some overdue.
QString grossesProjekt(ProjectStore& projects, const PersonStore& personen)
{
    // p is a local copy. Nothing set below reaches the store before the update at the end of the
    // function.
    Project p = projects.create(QStringLiteral("Werk Nord & Süd"));
    p.planungAktiv = true;
    // Each participant has an id of its own and points to the pool through personId. The pool is
    // indexed unchecked, so it must already be filled.
    for (int i = 0; i < 40; ++i)
        p.beteiligte.push_back({.id = QUuid::createUuid(), .name = QStringLiteral("Person %1").arg(i),
                                .personId = personen.personen()[std::size_t(i)].id});
    const QDateTime jetzt = Clock::now();
    // Target dates lie two weeks apart: the first gate is due in 14 days, the twelfth in 168. The
    // first two gates are already released.
    for (int g = 0; g < gateAnzahl; ++g) {
        // arg() replaces both places marked %1 in one call, so g = 2 gives "G3 Phase 3
        // abgeschlossen".
        ProjektGate gate{.id = QUuid::createUuid(), .name = QStringLiteral("G%1 Phase %1 abgeschlossen").arg(g + 1), .reihenfolge = g};
        gate.zieldatum = Date::fromDateTime(jetzt.addDays(14 * (g + 1)));
        gate.freigegeben = g < 2;
        p.gates.push_back(gate);
    }
    for (int i = 0; i < aufgabenAnzahl; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Arbeitspaket %1: Schnittstelle prüfen und dokumentieren").arg(i);
        // The first matching test wins. Task 200 is divisible by 25 and by 40 and becomes a topic.
        // That makes 80 topics, 40 milestones and 1880 plain tasks.
        a.art = i % 25 == 0 ? ProjektAufgabe::Art::topic : i % 40 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        // The order of the tests decides again: task 35 is abgenommen, 15 inBearbeitung, 9 imPool
        // and 1 geplant.
        a.status = i % 7 == 0 ? ProjektAufgabeStatus::abgenommen
            : i % 5 == 0      ? ProjektAufgabeStatus::inBearbeitung
            : i % 3 == 0      ? ProjektAufgabeStatus::imPool
                              : ProjektAufgabeStatus::geplant;
        // Tasks go round the gates in turn. 2000 tasks on 12 gates put 167 on each of the first
        // eight and 166 on the other four.
        a.gateId = p.gates[std::size_t(i) % p.gates.size()].id;
        // Every fourth task stays without an estimate; the others get 0.5 to 5.5, so the
        // computations meet both cases.
        if (i % 4 != 0)
            a.restaufwandPT = 0.5 + i % 6;
        // The task stores the participant's id, not that of the pool person, who is found one step
        // further through personId. Tasks divisible by 9 stay unassigned.
        if (i % 9 != 0)
            a.zugewiesenId = p.beteiligte[std::size_t(i) % p.beteiligte.size()].id;
        // For multiples of 6, i % 30 is 0, 6, 12, 18 or 24, which gives due dates 5 days ago or in
        // 1, 7, 13 or 19 days. One in five of the dated tasks is therefore overdue.
        if (i % 6 == 0)
            a.faellig = Date::fromDateTime(jetzt.addDays(i % 30 - 5));
        p.aufgaben.push_back(std::move(a));
    }
    // A non-zero remainder means open, so 20 risks are open and 10 closed.
    for (int i = 0; i < 30; ++i)
        p.risiken.push_back(ProjektRisiko{.id = QUuid::createUuid(), .titel = QStringLiteral("Risiko %1").arg(i),
                                          .status = i % 3 ? ProjektRisiko::RisikoStatus::offen : ProjektRisiko::RisikoStatus::geschlossen});
    ProzessInstanz onboarding{.id = QUuid::createUuid(), .name = QStringLiteral("Onboarding Lieferant"),
                              .kategorie = ProzessKategorie::onboarding};
    // Two steps are done, the last one is optional, and the due dates run from today to five days
    // ahead.
    for (int i = 0; i < 6; ++i)
        onboarding.punkte.push_back({.id = QUuid::createUuid(), .titel = QStringLiteral("Schritt %1: Zugang einrichten").arg(i + 1),
                                     .optional = i == 5, .erledigt = i < 2,
                                     .faellig = Date::fromDateTime(jetzt.addDays(i))});
    p.prozesse = {onboarding};
    // The entries differ in which fields they fill: one has both a link and an environment, one
    // only a link, one only an environment.
    p.wissen = {{.id = QUuid::createUuid(), .art = WissensEintrag::Art::system, .name = QStringLiteral("Jira"),
                 .url = QStringLiteral("https://jira.example/browse/WN"), .umgebung = QStringLiteral("PROD")},
                {.id = QUuid::createUuid(), .art = WissensEintrag::Art::ablage, .name = QStringLiteral("Projektlaufwerk"),
                 .url = QStringLiteral("file:///srv/projekte/wn")},
                {.id = QUuid::createUuid(), .art = WissensEintrag::Art::system, .name = QStringLiteral("SAP Test"),
                 .umgebung = QStringLiteral("TEST")}};
    p.governance = QStringLiteral("## Gremien\n- Lenkungsausschuss tagt monatlich.");
    p.analysis = ProjectAnalysis{.status = QStringLiteral("Person 1 und Person 2 halten den Termin der Phase 3; Phase 4 ist eng."),
                                 .summary = QStringLiteral("Die Schnittstellen sind zur Hälfte abgenommen."),
                                 .struktur = {QStringLiteral("AP 1 Konzept"), QStringLiteral("AP 2 Umsetzung"), QStringLiteral("AP 3 Abnahme")}};
    // Hands the finished copy to the store in a single update, so the 2000 tasks do not cause a
    // change each.
    projects.update(p);
    return p.id;
}

// Builds its own application, stores and two projects, then takes eight views at two sizes each,
// 16 pictures in all. main calls it only with exactly two arguments, which is why argv[2] can be
// read without a check.
int zeigen(int argc, char* argv[])
{
    // Declared first and so destroyed last: the stores below are gone before their directory is
    // removed.
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    poolAnlegen(personen);
    const QString gross = grossesProjekt(projects, personen);
    const QString leer = projects.create(QStringLiteral("Leeres Projekt")).id;
    // A RACI matrix with every kind of Accountable cell, enough rows for the filter bar.
    kx::bench::genommen(projects.aendern(gross, [](Project& p) {
        // Row i of the template takes entry i unchecked, so this table needs at least as many
        // entries as ProjectTemplates::raci() has rows. The entries cover a single name, no name,
        // several names with different separators, and a name containing markup.
        const QString accountable[] = {QStringLiteral("Person 1"), QString(), QStringLiteral("Person 2, Person 3"),
                                       QStringLiteral("Person 4 und Person 5"), QStringLiteral("Person 6; Person 7"),
                                       QStringLiteral("Person 8"), QStringLiteral("<b>A/B</b>"), QStringLiteral("Person 9")};
        p.raci = ProjectTemplates::raci();
        for (std::size_t i = 0; i < p.raci.size(); ++i) {
            p.raci[i].id = QUuid::createUuid();
            p.raci[i].responsible = QStringLiteral("Person %1").arg(i + 10);
            p.raci[i].accountable = accountable[i];
            p.raci[i].informed = QStringLiteral("Lenkungsausschuss");
        }
    }), "dashboard");
    const ProjektUmgebung u{sessions, projects, sync, benutzer, personen, UserDefaults::shared(), {}, {}};
    // Takes one view at both sizes. Each size gets a fresh ProjectDetail, so no tab, scroll
    // position or filter carries over from the picture before. `vorher` runs after show(), when
    // the screen can be switched and scrolled, and the wait lets the result settle before the
    // grab. The name "leer" at the small size ends up as PREFIXleer-1024.png.
    const auto foto = [&](const QString& id, const QString& name, const std::function<void(ProjectDetail&)>& vorher) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            ProjectDetail screen(*projects.project(id), u);
            screen.resize(groesse);
            screen.show();
            vorher(screen);
            bench::warten(400);
            screen.grab().save(praefix + name + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
    };
    foto(gross, QStringLiteral("uebersicht"), [](ProjectDetail&) {});
    foto(leer, QStringLiteral("leer"), [](ProjectDetail&) {});
    foto(gross, QStringLiteral("status"), [](ProjectDetail& s) { s.setTab(ProjectTab::status); });
    foto(gross, QStringLiteral("team"), [](ProjectDetail& s) {
        s.setTab(ProjectTab::team);
        // The events of the tab change are worked off first, so that the section can be found and
        // has a position to scroll to. The margin of 400 keeps space below and above it in view.
        QApplication::processEvents();
        s.hauptScroll()->ensureWidgetVisible(s.tabInhalt()->findChild<GovernanceSection*>(), 0, 400);
    });
    foto(gross, QStringLiteral("raci"), [](ProjectDetail& s) {
        s.setTab(ProjectTab::team);
        QApplication::processEvents();
        s.hauptScroll()->ensureWidgetVisible(s.tabInhalt()->findChild<RaciSection*>(), 0, 0);
    });
    foto(gross, QStringLiteral("raciFilter"), [](ProjectDetail& s) {
        s.setTab(ProjectTab::team);
        QApplication::processEvents();
        auto* raci = s.tabInhalt()->findChild<RaciSection*>();
        raci->suche()->setText(QStringLiteral("abnahme"));
        // Lets the filter take effect before scrolling, since hiding rows changes the height of
        // the section.
        QApplication::processEvents();
        s.hauptScroll()->ensureWidgetVisible(raci, 0, 0);
    });
    foto(gross, QStringLiteral("akten"), [](ProjectDetail& s) { s.setTab(ProjectTab::akten); });
    // A drag event keeps only a pointer to its mime data. The object therefore lives outside the
    // lambda and serves both sizes.
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Angebot.pdf"))});
    foto(gross, QStringLiteral("drop"), [&](ProjectDetail& s) {
        QWidget* ziel = s.hauptScroll()->viewport();
        // The event is sent straight to the viewport, without a real drag. No leave or drop
        // follows, so the hint is still up when foto grabs the screen.
        QDragEnterEvent rein(ziel->rect().center(), Qt::CopyAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &rein);
    });
    return 0;
}

// The longest time the event loop did not come round while `bis` was false.
double laengsteStrecke(const std::function<bool()>& bis)
{
    QElapsedTimer uhr;
    uhr.start();
    // Start of the first stretch, so that a block before the first tick counts too.
    qint64 zuletzt = uhr.nsecsElapsed();
    qint64 laengste = 0;
    QTimer takt;
    takt.setTimerType(Qt::PreciseTimer);
    takt.setInterval(1);
    // Each tick measures its distance from the previous one. Ticks at 10, 11 and 59 ms yield 48
    // ms, the time in which the loop could not serve the timer. The 1 ms interval is part of each
    // distance, so the result does not drop to zero on an idle loop.
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.nsecsElapsed();
        laengste = std::max(laengste, jetzt - zuletzt);
        zuletzt = jetzt;
    });
    takt.start();
    while (!bis())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The last stretch has no closing tick. Without this step a block that ends just as `bis`
    // becomes true would be missing from the result.
    const qint64 jetzt = uhr.nsecsElapsed();
    return double(std::max(laengste, jetzt - zuletzt)) / 1e6;
}

} // namespace

// Measures in a fixed order: first the change with the dashboard open, then the same change
// without it, then the bare computations, and last the import, which adds documents to the
// project. The goals are only printed; missing one does not change the exit code.
int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    SyncEngine sync;
    poolAnlegen(personen);
    const QString id = grossesProjekt(projects, personen);

    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    // The scroll area takes ownership in setWidget below. The callbacks are empty because nothing
    // in this run is clicked.
    auto* uebersicht = new ProjektUebersicht({.projects = projects, .personen = personen, .sessions = sessions, .sync = sync,
                                              .projectId = id, .onOpenTask = [](const QUuid&) {},
                                              .onWechselTab = [](ProjectTab) {}, .onGateAbschluss = [](const QUuid&) {}});
    rahmen.setWidget(uebersicht);
    rahmen.resize(1600, 1000);
    rahmen.show();
    // Gets the first layout and paint out of the way before the timing starts.
    QApplication::processEvents();

    // One task changes its status; the dashboard follows and is painted.
    int n = 0;
    // Walks through the odd task indices 1, 3, 5 up to 999 and then starts over. The new status
    // differs from the old one on each call: geplant turns into imPool, anything else into
    // geplant. Every run therefore has a real change to follow.
    const auto aendern = [&] {
        kx::bench::genommen(projects.aendern(id, [&](Project& p) {
            ProjektAufgabe& a = p.aufgaben[std::size_t(1 + 2 * (n++ % 500))];
            a.status = a.status == ProjektAufgabeStatus::geplant ? ProjektAufgabeStatus::imPool : ProjektAufgabeStatus::geplant;
        }), "dashboard");
    };
    // The dashboard follows its project once per turn of the event loop:
    // the turn is part of the change, or the figure is a paint of old data.
    int nichtGefolgt = 0;
    const double nachfuehren = bench::medianMs(laeufe, [&] {
        aendern();
        // Delivers what the change has posted, which stands in for one turn of the event loop.
        // repaint() then paints at once, where update() would only ask for a paint later and leave
        // it out of the time.
        QCoreApplication::sendPostedEvents();
        rahmen.repaint();
        // The replaced sections go too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!bench::nachgefuehrt(rahmen))
            ++nichtGefolgt;
    });
    // A single run that was not followed is enough to end here, before any figure is printed.
    if (nichtGefolgt > 0) {
        std::fprintf(stderr, "dashboard: die Übersicht ist %d von %d Änderungen nicht gefolgt, die Messung misst nichts\n",
                     nichtGefolgt, laeufe);
        return 1;
    }
    // The same change with nobody watching, and the bare computations.
    rahmen.hide();
    // takeWidget() gives ownership back, so the widget has to be deleted here. From now on no
    // dashboard reacts to the changes.
    delete rahmen.takeWidget();
    const double nurAendern = bench::medianMs(laeufe, aendern);
    // A reference into the store, taken after the last timed change and used only by the
    // computations below, before the import alters the project.
    const Project& p = *projects.project(id);
    const Date heute = Date::now();
    // The results are added up and tested so that the compiler cannot drop the calls as unused.
    // The day is read once outside, so the runs agree on what is overdue.
    const double rechnen = bench::medianMs(laeufe, [&] {
        const auto e = Arbeitspool::eskalationen(p, personen.personen(), personen.skills(), heute);
        const auto k = Arbeitspool::kritikalitaet(p, personen.personen(), heute);
        const auto pool = Arbeitspool::pool(p, personen.personen(), personen.skills(), heute);
        const auto puls = Uebersichtszahlen::puls(p, Uebersichtszahlen::meetingAnzahl(p.id, sessions.sessions()), Clock::now());
        if (e.size() + k.size() + pool.size() + std::size_t(puls.aufgabenOffen) == 0)
            std::printf(" ");
    });

    // 20 PDFs of 5 MB through the import; the UI thread keeps coming round.
    const QString ordner = tmp.path() + QStringLiteral("/pdfs");
    QDir().mkpath(ordner);
    QList<QUrl> dateien;
    // Each file gets its own text and therefore its own content. It is closed at the end of its
    // turn, so the data is fully written before the import begins.
    for (int i = 0; i < 20; ++i) {
        const QString pfad = ordner + QStringLiteral("/Angebot-%1.pdf").arg(i);
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(test::pdfMit("Angebot " + QByteArray::number(i), 5 * 1024 * 1024)) < 0)
            return bench::nichtGemessen("dashboard", "PDF für den Import nicht geschrieben");
        dateien.append(QUrl::fromLocalFile(pfad));
    }
    DokumentEingang eingang(projects, id, nullptr);
    QElapsedTimer gesamt;
    // Started before importieren(), so the total covers the call itself as well as the wait for
    // the last file.
    gesamt.start();
    eingang.importieren(dateien);
    // Waiting and measuring are one step: the loop inside keeps the import's events going until
    // none is running.
    const double strecke = laengsteStrecke([&] { return eingang.laufend() == 0; });
    const double importDauer = double(gesamt.nsecsElapsed()) / 1e6;
    // Kept behind the timing, so writing the project does not count as import time.
    projects.flush();

    std::printf("Aufgabe ändern bis Übersicht neu berechnet und gemalt: %s ms (Ziel ≤ 30)\n", bench::zahl(nachfuehren, 2).constData());
    std::printf("dieselbe Änderung ohne Übersicht: %s ms\n", bench::zahl(nurAendern, 2).constData());
    std::printf("Planungsrechnungen allein (Eskalation, Gates, Pool, Puls): %s ms\n", bench::zahl(rechnen, 2).constData());
    // The guard prints 0 instead of dividing by zero when the computations are too short to
    // measure.
    std::printf("Verhältnis Übersicht / Rechnungen: %s\n", bench::zahl(rechnen > 0 ? nachfuehren / rechnen : 0, 2).constData());
    // The project is fetched again for its current count. grossesProjekt adds no documents, so the
    // number shows how many files arrived.
    std::printf("Import von 20 PDFs à 5 MB: %s ms, %zu Dokumente\n", bench::zahl(importDauer, 1).constData(),
                projects.project(id)->dokumente.size());
    std::printf("längste Strecke des UI-Threads dabei: %s ms (Ziel ≤ 50)\n", bench::zahl(strecke, 2).constData());
    return 0;
}
