// Opening "Wenn → dann" of the rules tab on the rule engine's large project
// (2 000 tasks, six rules, a full history): building the rules area, the
// evaluation on its appearance, writing the new history entries through the
// store, and painting. Baseline in the same run: the evaluation alone on the
// same project. Then the tab as it opens, on "Abläufe", with two running
// processes of six points each among the 200 participants: making, showing
// and painting it, beside a repaint of the same tab.
//
//   regeln [runs]
//   regeln --zeigen PREFIX
//          shows a small demo project (both areas, the empty rules, the
//          editor in each threshold and mode variant, the history) at
//          1600x1000 and 1024x700 and saves each as PREFIX<name>-<width>.png
#include "base/Clock.h"
#include "base/Ortszeit.h"
#include "rules/Flows.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/RegelProjekt.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "ui/kit/SegmentWahl.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/rules/FlowVerlaufView.h"
#include "ui/rules/FlowsSection.h"
#include "ui/rules/RegelnSection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace kx;

// Used only in the printed lines, beside both openings; no branch compares a time with it.
constexpr double zielMs = 100.0;

// The store hands out id and creation time, so the project is first created by name alone. The
// prepared project then takes over both values and replaces that entry. The reverse order would
// leave update with an id the store never issued.
Project anlegen(ProjectStore& projects, Project p)
{
    const Project neu = projects.create(p.name);
    p.id = neu.id;
    p.createdAt = neu.createdAt;
    projects.update(p);
    // Returned by value, so the caller keeps a snapshot that later changes in the store do not
    // touch. The dereference relies on the id having just been created above.
    return *projects.project(p.id);
}

// A positive faelligVorTagen puts the due date that many days before Clock::now(): 4 means due
// four days ago. With 0, the default, faellig stays unset, so the task has no deadline at all.
ProjektAufgabe demoAufgabe(const QString& titel, int faelligVorTagen = 0)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = ProjektAufgabe::Art::task;
    if (faelligVorTagen > 0)
        a.faellig = Date::fromDateTime(Clock::now().addDays(-faelligVorTagen));
    return a;
}

// Two running processes of six points, each point with one of the participants.
std::vector<ProzessInstanz> ablaeufe(const Project& p)
{
    // Callers fill p.beteiligte first: the choice of the responsible participant below takes a
    // remainder by their number, which must not be zero.
    std::vector<ProzessInstanz> out;
    for (int n = 0; n < 2; ++n) {
        ProzessInstanz i;
        i.id = QUuid::createUuid();
        i.name = QStringLiteral("Onboarding %1").arg(n + 1);
        i.kategorie = ProzessKategorie::onboarding;
        i.gestartetAm = Date::fromDateTime(Clock::now());
        for (int k = 0; k < 6; ++k) {
            ProzessPunkt punkt;
            punkt.id = QUuid::createUuid();
            punkt.titel = QStringLiteral("Schritt %1 mit einem längeren Titel").arg(k + 1);
            punkt.hinweis = QStringLiteral("Hinweis zum Schritt");
            // True for k = 0 and 3, so two of the six points in each process are done.
            punkt.erledigt = k % 3 == 0;
            // Steps of 13 spread the points over the list. With 200 participants the last index is
            // (1 * 6 + 5) * 13 = 143, so the twelve points get twelve different people. With the
            // five of demo() the sequence wraps: 0, 3, 1, 4, 2, 0 and so on.
            punkt.verantwortlichId = p.beteiligte[std::size_t((n * 6 + k) * 13) % p.beteiligte.size()].id;
            if (k % 2 == 0)
                punkt.faellig = Date::fromDateTime(Clock::now().addDays(k));
            i.punkte.push_back(punkt);
        }
        out.push_back(i);
    }
    return out;
}

// A project a lead would have: a few open tasks, a gate, one external partner.
Project demo()
{
    Project p;
    p.name = QStringLiteral("Neubau Lager Nord");
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = QStringLiteral("G2 Ausführungsplanung");
    p.gates = {g};
    ProjektAufgabe a1 = demoAufgabe(QStringLiteral("Statik prüfen lassen"), 4);
    a1.verantwortlich = QStringLiteral("Eva Berg");
    ProjektAufgabe a2 = demoAufgabe(QStringLiteral("Brandschutzkonzept abstimmen"));
    ProjektAufgabe a3 = demoAufgabe(QStringLiteral("Angebot Elektro & Sicherheitstechnik einholen"), 9);
    ProjektAufgabe a4 = demoAufgabe(QStringLiteral("Abnahme Rohbau"));
    a4.status = ProjektAufgabe::Status::zurAbnahme;
    a4.verantwortlich = QStringLiteral("Kai Stein");
    p.aufgaben = {a1, a2, a3, a4};
    for (int i = 0; i < 6; ++i)
        p.aufgaben.push_back(demoAufgabe(QStringLiteral("Leistungsverzeichnis Los %1 erstellen").arg(i + 1)));
    p.flows = Flows::standardFlows();
    // Starts as a copy of the last standard rule, so fields not set below, such as the threshold,
    // keep that rule's values. It needs an id of its own, or two rules of the project would share
    // one.
    Flow ki = p.flows.back();
    ki.id = QUuid::createUuid();
    ki.name = QStringLiteral("Frist überschritten → KI-Analyse");
    ki.trigger = Flow::Trigger::fristUeberschritten;
    ki.aktion = Flow::Aktion::kiAnalyse;
    ki.modus = Flow::Modus::direkt;
    p.flows.push_back(ki);
    p.flows[1].aktiv = false;
    for (const char* name : {"Eva Berg", "Kai Stein", "Mara Ost", "Jonas Feld", "Lea Brandt-Hohenstein"}) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = QString::fromUtf8(name);
        p.beteiligte.push_back(b);
    }
    // Has to follow the loop above, because the points take their responsible person from
    // p.beteiligte.
    p.prozesse = ablaeufe(p);
    return p;
}

// The wall and processor medians are formed separately, so the two figures need not come from the
// same run.
struct AblaufMessung {
    double oeffnen = 0; // wall ms
    double cpu = 0;     // UI thread's processor ms
    double malen = 0;   // a repaint of the shown tab
};

// Sorts its own copy, leaving the caller's measurements in run order. Needs at least one value.
// For 15 values it returns index 7, the middle one; for an even count the upper of the two middle
// ones, such as index 2 of 4.
double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v[v.size() / 2];
}

// Each run builds the tab anew, so construction counts towards the opening. The frame is destroyed
// at the end of the loop body, after both times are taken, which keeps tearing down out of the
// figures. The repaint is measured afterwards on one tab that stays open.
AblaufMessung ablaeufeMessen(ProjectStore& projects, PersonStore& personen, SessionStore& sessions, const Project& vorlage,
                             int laeufe)
{
    // Works on a copy that anlegen stores under a new id, so the project measured before remains
    // as it was.
    Project p = vorlage;
    p.name = QStringLiteral("Mit Abläufen");
    p.prozesse = ablaeufe(p);
    const QString id = anlegen(projects, p).id;
    std::vector<double> wand;
    std::vector<double> cpu;
    for (int i = 0; i < laeufe; ++i) {
        QScrollArea rahmen;
        rahmen.setWidgetResizable(true);
        rahmen.resize(1600, 1000);
        QElapsedTimer uhr;
        uhr.start();
        const double cpu0 = bench::threadCpuMs();
        // The scroll area takes ownership of the section and deletes it with itself; hence no
        // delete for the bare new.
        rahmen.setWidget(new RegelnSection({projects, personen, sessions, {}}, id));
        rahmen.show();
        QApplication::processEvents();
        // repaint() paints at once instead of queueing an update, so the painting falls inside the
        // measured span.
        rahmen.repaint();
        cpu.push_back(bench::threadCpuMs() - cpu0);
        wand.push_back(double(uhr.nsecsElapsed()) / 1e6);
    }
    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    rahmen.resize(1600, 1000);
    rahmen.setWidget(new RegelnSection({projects, personen, sessions, {}}, id));
    rahmen.show();
    QApplication::processEvents();
    // grab() renders the whole frame into a pixmap, which is dropped. Nothing is built or loaded
    // again, so this is the share of plain painting.
    const double malen = bench::medianMs(laeufe, [&] { rahmen.grab(); });
    return {median(wand), median(cpu), malen};
}

// Creates its own QApplication, so main must call it before making one: a process may have only
// one at a time. Reads argv[2] unchecked; main calls it only with exactly three arguments.
int zeigen(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    PersonStore personen;
    ProjectStore projects;
    SessionStore sessions;
    const Project p = anlegen(projects, demo());
    Project leer;
    leer.name = QStringLiteral("Ohne Regeln");
    const QString leerId = anlegen(projects, leer).id;
    const RegelnKontext kontext{projects, personen, sessions, {}};

    // The same widget is resized for both pictures, and the wait lets layout and painting settle
    // before the grab. The width goes into the name: prefix "x" and name "leer" give
    // xleer-1600.png and xleer-1024.png.
    const auto foto = [&](QWidget& w, const QString& name) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            w.resize(groesse);
            w.show();
            bench::warten(300);
            w.grab().save(praefix + name + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
    };
    const auto bereichFoto = [&](const QString& id, int bereich, const QString& name) {
        QScrollArea rahmen;
        auto* r = new RegelnSection(kontext, id);
        r->setContentsMargins(24, 24, 24, 24);
        rahmen.setWidget(r);
        rahmen.setWidgetResizable(true);
        rahmen.show();
        // The section opens on area 0, so only area 1 needs a click on the switch.
        if (bereich == 1)
            r->schalter()->knopf(1)->click();
        foto(rahmen, name);
    };
    bereichFoto(p.id, 0, QStringLiteral("ablaeufe"));
    bereichFoto(p.id, 1, QStringLiteral("regeln"));
    bereichFoto(leerId, 1, QStringLiteral("leer"));

    // Uses show() rather than exec(), which would block until someone closed the dialog. Grabbed
    // once at the dialog's own size, so the file name carries no width.
    const auto blattFoto = [&](QDialog& d, const QString& name) {
        d.show();
        bench::warten(300);
        d.grab().save(praefix + name + QStringLiteral(".png"));
        d.close();
    };
    struct Variante {
        QString name;
        Flow::Trigger trigger;
        Flow::Aktion aktion;
        std::optional<double> schwelle;
    };
    const std::vector<Variante> varianten{
        {QStringLiteral("editor-still"), Flow::Trigger::externStill, Flow::Aktion::nachfassEntwurf, 5.0},
        {QStringLiteral("editor-ratio"), Flow::Trigger::ratioUnterSchwelle, Flow::Aktion::benachrichtigung, 0.85},
        {QStringLiteral("editor-ohne-schwelle"), Flow::Trigger::taskOhneOwner, Flow::Aktion::wizardVorschlagen, std::nullopt},
        {QStringLiteral("editor-vorschlag"), Flow::Trigger::fristUeberschritten, Flow::Aktion::statusVorschlag, std::nullopt},
        {QStringLiteral("editor-ki"), Flow::Trigger::fristUeberschritten, Flow::Aktion::kiAnalyse, std::nullopt},
    };
    const QUuid flowId = p.flows[0].id;
    for (const Variante& v : varianten) {
        // The editor receives just the store and two ids, so the variant must be in the store
        // before the editor is built. Each variant sets all three fields, including an empty
        // threshold; nothing of the previous one remains.
        kx::bench::genommen(projects.aendern(p.id, [&](Project& x) {
            x.flows[0].trigger = v.trigger;
            x.flows[0].aktion = v.aktion;
            x.flows[0].schwelle = v.schwelle;
        }), "regeln");
        FlowEditorView editor(projects, p.id, flowId);
        blattFoto(editor, v.name);
    }
    {
        // A freshly made id matches no rule of the project, which brings up the editor for a
        // missing rule.
        FlowEditorView fehlt(projects, p.id, QUuid::createUuid());
        blattFoto(fehlt, QStringLiteral("editor-fehlt"));
    }
    {
        // demo() sets no history itself. Entries come from the rules area shown earlier for this
        // project, so this picture has to be taken after that one.
        FlowVerlaufView verlauf(projects, p.id);
        blattFoto(verlauf, QStringLiteral("verlauf"));
        FlowVerlaufView ohne(projects, leerId);
        blattFoto(ohne, QStringLiteral("verlauf-leer"));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Declared before the stores, so it is destroyed after them and the directory outlasts
    // everything that may write to it.
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);

    const bench::RegelProjekt d = bench::regelProjekt();
    // Fixes the clock to the day the generated data is built around, the same d.heute that the
    // baseline passes in. The processes made later also take their start and due dates from it.
    // The --zeigen path has returned by now and does not get this date.
    Clock::setFixed(d.heute.toDateTime());
    PersonStore personen;
    for (const Person& person : d.personen)
        personen.update(person);
    ProjectStore projects;
    SessionStore sessions;
    // This snapshot serves three times: to reset the store after each opening, as input of the
    // baseline, and as template for the process measurement.
    const Project gespeichert = anlegen(projects, d.projekt);

    // Built and shown once before timing starts, so the runs below measure the switch to the rules
    // area and not the making of the whole tab.
    RegelnSection regeln({projects, personen, sessions, {}}, gespeichert.id);
    regeln.resize(1600, 1000);
    regeln.show();
    QApplication::processEvents();

    std::size_t treffer = 0;
    std::vector<double> oeffnenCpu;
    const double oeffnen = bench::medianMs(
        laeufe,
        [&] {
            const double cpu0 = bench::threadCpuMs();
            regeln.schalter()->knopf(1)->click();
            regeln.repaint();
            // The cast is valid only because the click has already switched to area 1, whose
            // content is a FlowsSection.
            const auto* flows = static_cast<const FlowsSection*>(regeln.inhalt());
            treffer = flows->treffer().size();
            oeffnenCpu.push_back(bench::threadCpuMs() - cpu0);
        },
        [&] {
            // Going back to area 0 makes the next click a real change of area again; otherwise the
            // following run would find the rules already open.
            regeln.schalter()->knopf(0)->click();
            QApplication::processEvents();
            // The next opening finds the same stored history again, so it writes as much.
            projects.update(gespeichert);
            // Done in the untimed step, so that writing out the reset project does not fall into
            // the next opening.
            projects.flush();
        });
    const double basis = bench::medianMs(laeufe, [&] {
        treffer = Flows::auswerten(gespeichert, d.personen, d.heute).size();
    });
    // Counted once outside the timing. It holds for every opening, since the history is put back
    // to this snapshot after each run.
    const std::size_t neu = Flows::neueLaeufe(Flows::auswerten(gespeichert, d.personen, d.heute), gespeichert.flowLaeufe).size();

    std::printf("Eingabe: %d Aufgaben, %zu Regeln, %zu gespeicherte Einträge; %zu Treffer, davon %zu neu je Öffnen\n",
                bench::RegelProjekt::aufgabenAnzahl, gespeichert.flows.size(), gespeichert.flowLaeufe.size(), treffer, neu);
    std::printf("\"Wenn → dann\" öffnen (auswerten, schreiben, zeichnen): %8s ms (Ziel <= %s ms), UI-Thread %s ms\n",
                bench::zahl(oeffnen, 2).constData(), bench::zahl(zielMs, 0).constData(),
                bench::zahl(median(oeffnenCpu), 2).constData());
    std::printf("Flows::auswerten allein:                             %8s ms\n", bench::zahl(basis, 2).constData());
    std::printf("Verhältnis Öffnen/Auswerten: %s\n", bench::zahl(oeffnen / basis, 2).constData());

    // Runs last because it adds a second project to the store, which the measurements above should
    // not carry. From here on the variable hides the function of the same name.
    const AblaufMessung ablaeufe = ablaeufeMessen(projects, personen, sessions, gespeichert, laeufe);
    std::printf("Regeln-Tab auf \"Abläufe\" anlegen, zeigen, malen: %8s ms (Ziel <= %s ms), UI-Thread %s ms\n",
                bench::zahl(ablaeufe.oeffnen, 2).constData(), bench::zahl(zielMs, 0).constData(),
                bench::zahl(ablaeufe.cpu, 2).constData());
    std::printf("derselbe Tab neu gemalt:                             %8s ms; Verhältnis %s\n",
                bench::zahl(ablaeufe.malen, 2).constData(), bench::zahl(ablaeufe.oeffnen / ablaeufe.malen, 2).constData());
    // Over the target is a figure too: the exit code says only whether the bench measured.
    return 0;
}
