// The planning module of one project with 2 000 tasks, 200 participants
// linked to a pool of 200 persons with skills: time from creating the section
// to its first paint, and a status change from a pool row until the section
// is repainted, beside the five planning computations alone on the same data
// in the same run.
//
//   planning_section [runs]
//   planning_section --zeigen PREFIX
//                     shows a small demo project (section off and on, the
//                     feedback log, the report sheet in each mode) at 1600x1000
//                     and 1024x700 and saves each as PREFIX<name>-<width>.png
#include "base/Ortszeit.h"
#include "base/Clock.h"
#include "base/Date.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/NichtGemessen.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "ui/planning/ArbeitspoolSection.h"
#include "ui/planning/MeldenView.h"
#include "ui/planning/RueckmeldungsLogView.h"
#include "ui/planning/PoolListe.h"
#include "ui/planning/PoolModell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace kx;

// Fills the person and project stores with synthetic data, puts an ArbeitspoolSection on top of
// them and times it from outside, through repaints and the status menu of the first pool row. The
// stores are shared by all steps, so a status change triggered in the section is seen by the later
// computations. Persons must exist before the project, because participants and tasks refer to
// their ids and skills. Before the figures are printed, the store's change counter proves that the
// menu actions really changed something. The screenshot mode uses a small hand-made project
// instead and measures nothing.
constexpr int planungsPersonen = 200;
constexpr std::size_t planungsAufgaben = 2000;

void poolAnlegen(PersonStore& personen)
{
    std::vector<Skill> skills;
    for (int i = 0; i < 30; ++i)
        skills.push_back({QUuid::createUuid(), QStringLiteral("Skill %1").arg(i)});
    std::vector<Person> pool;
    for (int i = 0; i < planungsPersonen; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i);
        p.kapazitaetPT = 4.5;
        // The step of 7 gives each person four different skills out of 30: person 10 gets numbers
        // 10, 17, 24 and 1, with the values 1, 2, 3 and 4.
        for (int s = 0; s < 4; ++s)
            p.skills.push_back({skills[std::size_t(i + s * 7) % skills.size()].id, 1 + (i + s) % 5});
        pool.push_back(p);
    }
    personen.setSkills(skills);
    personen.setPersonen(pool);
    personen.save();
}

// A planning project: every participant stands for a pool person, most
// tasks are ready, and a third of them need a skill.
QString projektAnlegen(ProjectStore& projects, const PersonStore& personen)
{
    bench::ProjectGenerator generator;
    Project p = generator.project(0);
    p.planungAktiv = true;
    // The generated lists are copied before being cleared and then serve as templates, repeated by
    // modulus until the wanted counts are reached. Both must hold at least one element.
    const auto aufgaben = p.aufgaben;
    const auto beteiligte = p.beteiligte;
    p.aufgaben.clear();
    p.beteiligte.clear();
    for (int i = 0; i < planungsPersonen; ++i) {
        Beteiligter b = beteiligte[std::size_t(i) % beteiligte.size()];
        // Several participants come from one template, so each needs an id of its own; tasks refer
        // to participants by it.
        b.id = QUuid::createUuid();
        b.nummer = 0;
        // Relies on poolAnlegen having stored at least planungsPersonen persons.
        b.personId = personen.personen()[std::size_t(i)].id;
        p.beteiligte.push_back(std::move(b));
    }
    for (std::size_t i = 0; p.aufgaben.size() < planungsAufgaben; ++i) {
        ProjektAufgabe a = aufgaben[i % aufgaben.size()];
        a.id = QUuid::createUuid();
        a.nummer = 0;
        a.art = ProjektAufgabe::Art::task;
        // In each group of four, the first task is in progress, the second and fourth are planned
        // and the third is offered in the pool.
        a.status = i % 4 == 0 ? ProjektAufgabeStatus::inBearbeitung : i % 2 ? ProjektAufgabeStatus::geplant : ProjektAufgabeStatus::imPool;
        // Ties copied from the template are dropped: the tasks here have new ids, so old
        // references between them would lead nowhere.
        a.abhaengigkeiten.clear();
        a.prueftFuerId.reset();
        a.gateId.reset();
        // The 2 000 tasks go round the 200 participants, ten for each.
        a.zugewiesenId = p.beteiligte[i % p.beteiligte.size()].id;
        a.skillIds.clear();
        // As i is a multiple of 3 and there are 30 skills, only the ten skills at 0, 3, 6 and so
        // on up to 27 are ever asked for.
        if (i % 3 == 0)
            a.skillIds = {personen.skills()[i % personen.skills().size()].id};
        p.aufgaben.push_back(std::move(a));
    }
    // The store hands out the id, so an empty project is created first and then overwritten;
    // update needs p to carry that id already.
    p.id = projects.create(p.name).id;
    projects.update(p);
    return p.id;
}

// A project with a gate under pressure, a skill without bearer, a review
// task, a participant outside the pool and some feedback.
QString demoAnlegen(ProjectStore& projects, PersonStore& personen)
{
    const Skill sap{QUuid::createUuid(), QStringLiteral("SAP")};
    const Skill java{QUuid::createUuid(), QStringLiteral("Java")};
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = QStringLiteral("Eva Berg");
    eva.kapazitaetPT = 2;
    eva.skills = {{java.id, 4}};
    personen.setSkills({sap, java});
    personen.setPersonen({eva});
    personen.save();

    Project p = projects.create(QStringLiteral("Werk Nord & Süd"));
    p.kuerzel = QStringLiteral("WN");
    p.planungAktiv = true;
    const Beteiligter b1{.id = QUuid::createUuid(), .name = QStringLiteral("Eva Berg"), .personId = eva.id};
    const Beteiligter b2{.id = QUuid::createUuid(), .name = QStringLiteral("Jo Extern")};
    p.beteiligte = {b1, b2};
    ProjektGate g{.id = QUuid::createUuid(), .name = QStringLiteral("Konzept freigegeben")};
    // Only the first gate gets a date, and the tasks below all hang on it; the second shows a gate
    // without a target.
    g.zieldatum = Date::fromDateTime(Clock::now().addDays(9));
    ProjektGate g2{.id = QUuid::createUuid(), .name = QStringLiteral("Go-live"), .reihenfolge = 1};
    p.gates = {g, g2};
    const auto aufgabe = [&](const QString& titel, ProjektAufgabeStatus s) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.status = s;
        a.gateId = g.id;
        return a;
    };
    ProjektAufgabe a1 = aufgabe(QStringLiteral("Schnittstelle zum Lager spezifizieren"), ProjektAufgabeStatus::geplant);
    // Eight days of effort due in three days, for a person with a capacity of 2, puts the gate
    // under pressure.
    a1.aufwandPT = 8;
    a1.skillIds = {java.id};
    a1.zugewiesenId = b1.id;
    a1.faellig = Date::fromDateTime(Clock::now().addDays(3));
    ProjektAufgabe a2 = aufgabe(QStringLiteral("SAP-Anbindung klären"), ProjektAufgabeStatus::imPool);
    a2.aufwandPT = 3;
    // Eva has only Java, so no person in the pool covers this skill.
    a2.skillIds = {sap.id};
    a2.verantwortlichId = b2.id;
    ProjektAufgabe a3 = aufgabe(QStringLiteral("Abnahmeprotokoll vorbereiten"), ProjektAufgabeStatus::inBearbeitung);
    a3.aufwandPT = 1;
    ProjektAufgabe a4 = aufgabe(QStringLiteral("Testdaten beschaffen"), ProjektAufgabeStatus::geplant);
    a4.verantwortlich = QStringLiteral("Kai");
    p.aufgaben = {a1, a2, a3, a4};
    p.rueckmeldungen = {Rueckmeldung::neu(a2.id, Rueckmeldung::Typ::thema, QStringLiteral("Jo Extern braucht Zugang zum Testsystem"),
                                          QStringLiteral("manuell"))};
    // The status is changed through the project by task id, so p.aufgaben has to be filled first.
    p.setStatus(a3.id, ProjektAufgabeStatus::zurAbnahme, QStringLiteral("fertig gemeldet"), QStringLiteral("manuell"));
    Rueckmeldung v = Rueckmeldung::neu(a1.id, Rueckmeldung::Typ::verzoegerung, QStringLiteral("Eva Berg wartet auf die Lagerdoku"),
                                       QStringLiteral("manuell"), 4.5);
    p.rueckmeldungen.push_back(v);
    // The fresh id belongs to no task, so the log also has to show feedback whose task cannot be
    // found.
    p.rueckmeldungen.push_back(Rueckmeldung::neu(QUuid::createUuid(), Rueckmeldung::Typ::erledigt, QString(), QStringLiteral("manuell")));
    projects.update(p);
    return p.id;
}

int zeigen(int argc, char* argv[])
{
    QTemporaryDir tmp;
    // Has to come before the stores are created, so that they work in the temporary directory and
    // not on the user's own data.
    bench::privateUmgebung(tmp.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    PersonStore personen;
    ProjectStore projects;
    const QString id = demoAnlegen(projects, personen);
    // Shows the widget at each size and lets the event loop run for 300 ms before grabbing it, so
    // layout and painting can settle. The width goes into the name, for example PREFIXan-1600.png.
    const auto foto = [&](QWidget& w, const QString& name) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            w.resize(groesse);
            w.show();
            bench::warten(300);
            w.grab().save(praefix + name + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
    };
    {
        QScrollArea rahmen;
        // The scroll area takes ownership through setWidget and deletes the section at the end of
        // this block.
        auto* section = new ArbeitspoolSection(id, projects, personen, {});
        rahmen.setWidget(section);
        rahmen.setWidgetResizable(true);
        foto(rahmen, QStringLiteral("an"));
        // The demo project starts with planning on, so the first click turns it off for the second
        // pair of pictures and the click after them restores it for the dialogs.
        section->findChild<QCheckBox*>(QStringLiteral("planungSchalter"))->click();
        foto(rahmen, QStringLiteral("aus"));
        section->findChild<QCheckBox*>(QStringLiteral("planungSchalter"))->click();
    }
    const auto blattFoto = [&](QDialog& d, const QString& name) {
        // show instead of exec, so the dialog does not block and can be grabbed and closed from
        // here.
        d.show();
        bench::warten(300);
        d.grab().save(praefix + name + QStringLiteral(".png"));
        d.close();
    };
    {
        RueckmeldungsLogView log(id, projects, personen);
        blattFoto(log, QStringLiteral("log"));
    }
    const Project& p = *projects.project(id);
    for (const MeldenView::StartModus m : {MeldenView::StartModus::erledigt, MeldenView::StartModus::verzoegerung,
                                           MeldenView::StartModus::thema, MeldenView::StartModus::freitext}) {
        MeldenView sheet(id, p.aufgaben[0].id, p.aufgaben[0].titel, m, projects);
        blattFoto(sheet, QStringLiteral("melden-") + MeldenView::modusName(m));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Checked before anything is set up, because zeigen creates its own environment and
    // application object. Exactly three arguments guarantee that argv[2] exists there.
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));

    PersonStore personen;
    ProjectStore projects;
    poolAnlegen(personen);
    const QString id = projektAnlegen(projects, personen);
    const Project* projekt = projects.project(id);
    if (!projekt)
        return bench::nichtGemessen("planning_section", "Projekt nicht angelegt");
    const Date heute = Date::now();
    const std::size_t poolGroesse = Arbeitspool::pool(*projekt, personen.personen(), personen.skills(), heute).size();
    std::printf("Daten: %zu Aufgaben, %zu Beteiligte, %zu Personen, Pool %zu\n", projekt->aufgaben.size(),
                projekt->beteiligte.size(), personen.personen().size(), poolGroesse);

    // As on the project screen: the section in a scrolling page of the window's size.
    std::unique_ptr<QScrollArea> seite;
    // A plain pointer into the page, which owns the section; it dangles once seite is reset.
    ArbeitspoolSection* section = nullptr;
    const auto anlegen = [&] {
        seite = std::make_unique<QScrollArea>();
        seite->setWidgetResizable(true);
        section = new ArbeitspoolSection(id, projects, personen, ArbeitspoolSection::Aktionen{});
        seite->setWidget(section);
        seite->resize(1600, 1000);
        seite->show();
    };
    // Measures construction, layout and the first paint together. Removing the page is passed as a
    // separate function, so each run starts without one.
    const double malen = bench::medianMs(
        laeufe,
        [&] {
            anlegen();
            // repaint paints at once instead of queuing an update, so the paint falls inside the
            // measured time without an event loop.
            seite->repaint();
        },
        [&] { seite.reset(); });

    // A fresh page for the status changes, since the last measured one was removed. Pending events
    // are handled before the list is looked up and its rows are read.
    anlegen();
    QApplication::processEvents();
    PoolListe* liste = section->findChild<PoolListe*>(QStringLiteral("poolListe"));
    if (!liste || liste->modell().zeilen().empty()) {
        std::fprintf(stderr, "planning_section: keine Zeile im Pool, der Statuswechsel misst nichts\n");
        return 1;
    }
    const qint64 zaehlerVorher = projects.changeCounter();
    // Between planned and offered, so the pool keeps its size.
    const double wechsel = bench::medianMs(laeufe, [&] {
        // z refers to a row held by the model, so the id and the target status are read from it
        // before the action is triggered and the data change.
        const PoolZeile& z = liste->modell().zeilen().front();
        QMenu* menu = liste->statusMenu(z.id());
        const ProjektAufgabeStatus ziel =
            z.eintrag.aufgabe.status == ProjektAufgabeStatus::geplant ? ProjektAufgabeStatus::imPool : ProjektAufgabeStatus::geplant;
        // The action is found by its visible label, so the menu texts must match uiLabel. Without
        // a match nothing is triggered, which the counter check below detects.
        for (QAction* a : menu->actions())
            if (a->text() == uiLabel(ziel))
                a->trigger();
        menu->deleteLater();
        seite->repaint();
    });
    // The same change without the repaint. It is a series of its own, so this median and the one
    // for painting alone need not add up to the full figure.
    const double ohneMalen = bench::medianMs(laeufe, [&] {
        const PoolZeile& z = liste->modell().zeilen().front();
        QMenu* menu = liste->statusMenu(z.id());
        const ProjektAufgabeStatus ziel =
            z.eintrag.aufgabe.status == ProjektAufgabeStatus::geplant ? ProjektAufgabeStatus::imPool : ProjektAufgabeStatus::geplant;
        for (QAction* a : menu->actions())
            if (a->text() == uiLabel(ziel))
                a->trigger();
        menu->deleteLater();
    });
    // A menu without the wanted entry changes nothing, and the figures are bare repaints.
    if (projects.changeCounter() != zaehlerVorher + 2 * laeufe) {
        std::fprintf(stderr, "planning_section: %lld von %d Statuswechseln gespeichert, die Messung misst nichts\n",
                     static_cast<long long>(projects.changeCounter() - zaehlerVorher), 2 * laeufe);
        return 1;
    }
    // The previous series left its changes unpainted; this clears them so that the next one times
    // plain repaints.
    seite->repaint();
    const double nurMalen = bench::medianMs(laeufe, [&] { seite->repaint(); });
    // The page goes before the computations are timed, so no section is left that could react or
    // paint.
    seite.reset();

    const double rechnen = bench::medianMs(laeufe, [&] {
        // Looked up again in each run instead of reusing projekt, which was fetched before the
        // status changes.
        const Project& p = *projects.project(id);
        const Date jetzt = Date::now();
        const auto saetze = Arbeitspool::eskalationen(p, personen.personen(), personen.skills(), jetzt);
        const auto gates = Arbeitspool::kritikalitaet(p, personen.personen(), jetzt);
        const auto engpaesse = Arbeitspool::engpaesse(p, personen.personen(), personen.skills(), jetzt);
        const auto pool = Arbeitspool::pool(p, personen.personen(), personen.skills(), jetzt);
        const auto abdeckung = Arbeitspool::skillAbdeckung({p});
        // Uses all five results, so none of the calls can be dropped as having no effect; the text
        // appears only if everything is empty.
        if (saetze.size() + gates.size() + engpaesse.size() + pool.size() + std::size_t(abdeckung.offen) == 0)
            std::printf("leer\n");
    });
    projects.flush();
    personen.flush();
    std::printf("Planungs-Modul anlegen und malen: %s ms (Ziel ≤ 150)\n", bench::zahl(malen, 1).constData());
    std::printf("Statuswechsel aus einer Zeile bis neu gemalt: %s ms (Ziel ≤ 150)\n", bench::zahl(wechsel, 1).constData());
    std::printf("davon ohne Malen: %s ms, nur Malen: %s ms\n", bench::zahl(ohneMalen, 1).constData(),
                bench::zahl(nurMalen, 1).constData());
    std::printf("die fünf Planungsrechnungen allein: %s ms\n", bench::zahl(rechnen, 1).constData());
    // A computation time of zero would divide by zero, so the ratio is then given as 0.
    std::printf("Verhältnis malen / Rechnungen: %s\n", bench::zahl(rechnen > 0 ? malen / rechnen : 0, 2).constData());
    std::printf("Verhältnis Statuswechsel / Rechnungen: %s\n", bench::zahl(rechnen > 0 ? wechsel / rechnen : 0, 2).constData());
    return 0;
}
