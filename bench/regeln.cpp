// Opening "Wenn → dann" of the rules tab on the rule engine's large project
// (2 000 tasks, six rules, a full history): building the rules area, the
// evaluation on its appearance, writing the new history entries through the
// store, and painting. Baseline in the same run: the evaluation alone on the
// same project.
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
#include <QEventLoop>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using namespace kx;

constexpr double zielMs = 100.0;

Project anlegen(ProjectStore& projects, Project p)
{
    const Project neu = projects.create(p.name);
    p.id = neu.id;
    p.createdAt = neu.createdAt;
    projects.update(p);
    return *projects.project(p.id);
}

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
    Flow ki = p.flows.back();
    ki.id = QUuid::createUuid();
    ki.name = QStringLiteral("Frist überschritten → KI-Analyse");
    ki.trigger = Flow::Trigger::fristUeberschritten;
    ki.aktion = Flow::Aktion::kiAnalyse;
    ki.modus = Flow::Modus::direkt;
    p.flows.push_back(ki);
    p.flows[1].aktiv = false;
    return p;
}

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
        if (bereich == 1)
            r->schalter()->knopf(1)->click();
        foto(rahmen, name);
    };
    bereichFoto(p.id, 0, QStringLiteral("ablaeufe"));
    bereichFoto(p.id, 1, QStringLiteral("regeln"));
    bereichFoto(leerId, 1, QStringLiteral("leer"));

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
        projects.aendern(p.id, [&](Project& x) {
            x.flows[0].trigger = v.trigger;
            x.flows[0].aktion = v.aktion;
            x.flows[0].schwelle = v.schwelle;
        });
        FlowEditorView editor(projects, p.id, flowId);
        blattFoto(editor, v.name);
    }
    {
        FlowEditorView fehlt(projects, p.id, QUuid::createUuid());
        blattFoto(fehlt, QStringLiteral("editor-fehlt"));
    }
    {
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
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : 15;
    QApplication app(argc, argv);

    const bench::RegelProjekt d = bench::regelProjekt();
    Clock::setFixed(d.heute.toDateTime());
    PersonStore personen;
    for (const Person& person : d.personen)
        personen.update(person);
    ProjectStore projects;
    SessionStore sessions;
    const Project gespeichert = anlegen(projects, d.projekt);

    RegelnSection regeln({projects, personen, sessions, {}}, gespeichert.id);
    regeln.resize(1600, 1000);
    regeln.show();
    QApplication::processEvents();

    std::size_t treffer = 0;
    const double oeffnen = bench::medianMs(
        laeufe,
        [&] {
            regeln.schalter()->knopf(1)->click();
            regeln.repaint();
            const auto* flows = static_cast<const FlowsSection*>(regeln.inhalt());
            treffer = flows->treffer().size();
        },
        [&] {
            regeln.schalter()->knopf(0)->click();
            QApplication::processEvents();
            // The next opening finds the same stored history again, so it writes as much.
            projects.update(gespeichert);
            projects.flush();
        });
    const double basis = bench::medianMs(laeufe, [&] {
        treffer = Flows::auswerten(gespeichert, d.personen, d.heute).size();
    });
    const std::size_t neu = Flows::neueLaeufe(Flows::auswerten(gespeichert, d.personen, d.heute), gespeichert.flowLaeufe).size();

    std::printf("Eingabe: %d Aufgaben, %zu Regeln, %zu gespeicherte Einträge; %zu Treffer, davon %zu neu je Öffnen\n",
                bench::RegelProjekt::aufgabenAnzahl, gespeichert.flows.size(), gespeichert.flowLaeufe.size(), treffer, neu);
    std::printf("\"Wenn → dann\" öffnen (auswerten, schreiben, zeichnen): %8s ms (Ziel <= %s ms)\n",
                bench::zahl(oeffnen, 2).constData(), bench::zahl(zielMs, 0).constData());
    std::printf("Flows::auswerten allein:                             %8s ms\n", bench::zahl(basis, 2).constData());
    std::printf("Verhältnis Öffnen/Auswerten: %s\n", bench::zahl(oeffnen / basis, 2).constData());
    return oeffnen <= zielMs ? 0 : 1;
}
