// The budget tab and the evaluation tab on one project of 2 000 tasks (40
// gates, 200 milestones, 8 000 bookings), and the cross-project evaluation
// over the generated 75 MB store with that project in it:
// - each tab built and painted (target 150 ms), and repainted after an
//   estimate is changed through the store (target 30 ms);
// - the cross-project view painted (target 300 ms) and repainted after one
//   change (target 100 ms).
// The yardstick of each is the computations of the budget and evaluation
// core alone on the same data in the same run; the ratios are printed.
//
//   budget_views [runs]
//   budget_views --zeigen PREFIX
//                     shows the three views filled from the bench data at
//                     1600x1000 and 1024x700 and saves each as
//                     PREFIX<name>-<width>.png
#include "base/JsonCoding.h"
#include "base/Ortszeit.h"
#include "planning/Aufwand.h"
#include "planning/Bewertung.h"
#include "planning/Budget.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/GrossProjekt.h"
#include "support/NichtGemessen.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "ui/budget/AuswertungSection.h"
#include "ui/budget/AuswertungWeltView.h"
#include "ui/budget/BudgetSection.h"
#include "ui/kit/SectionCard.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace kx;

const QString grossId = QStringLiteral("gross");

// projects.json with the large project in front of the generated store.
bool datenErzeugen(const QString& ordner, std::vector<Person>& personen)
{
    bench::GrossProjekt g = bench::grossProjekt();
    g.projekt.nummerierungAbgleichen();
    personen = g.personen;
    std::vector<Project> projekte = bench::ProjectGenerator().projects(75 * 1024 * 1024);
    projekte.insert(projekte.begin(), g.projekt);
    QDir().mkpath(ordner);
    QSaveFile f(ordner + QStringLiteral("/projects.json"));
    if (!f.open(QIODevice::WriteOnly) || f.write(*encodeJson(projekte)) < 0 || !f.commit())
        return false;
    std::size_t aufgaben = 0;
    for (const Project& p : projekte)
        aufgaben += p.aufgaben.size();
    std::printf("Daten: %zu Projekte, %zu Aufgaben; das große mit %zu Aufgaben und %zu Gates\n", projekte.size(), aufgaben,
                g.projekt.aufgaben.size(), g.projekt.gates.size());
    return true;
}

// A view in a scrolling page of the window's size, as the hosts show it.
struct Seite {
    std::unique_ptr<QScrollArea> rahmen;

    void zeigen(QWidget* inhalt, QSize groesse = {1600, 1000})
    {
        rahmen = std::make_unique<QScrollArea>();
        rahmen->setWidgetResizable(true);
        rahmen->setWidget(inhalt);
        rahmen->resize(groesse);
        rahmen->show();
    }
};

// An estimate changed elsewhere, through the store.
void schaetzungAendern(ProjectStore& projects, const QString& id, int runde)
{
    kx::bench::genommen(projects.aendern(id, [runde](Project& p) {
        for (ProjektAufgabe& a : p.aufgaben)
            if (a.status == ProjektAufgabe::Status::abgenommen && a.aufwandPT) {
                a.aufwandPT = 2.0 + runde % 7;
                return;
            }
    }), "budget_views");
}

int zeigen(int argc, char* argv[])
{
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    qunsetenv("QT_QPA_PLATFORM");
    // As a German user sees it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    std::vector<Person> pool;
    if (!datenErzeugen(tmp.path() + QStringLiteral("/data/kontorix"), pool))
        return bench::nichtGemessen("budget_views", "Daten nicht geschrieben");
    ProjectStore projects;
    PersonStore personen;
    personen.setPersonen(pool);
    personen.setAbrechnungsarten(Abrechnungsart::basisSet());
    personen.save();
    // Each view at both sizes, at its top and scrolled down to a part further below.
    const auto foto = [&](const std::function<QWidget*()>& machen, const QString& name,
                          const std::function<QWidget*(QWidget*)>& weiterUnten) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            Seite seite;
            QWidget* inhalt = machen();
            seite.zeigen(inhalt, groesse);
            bench::warten(400);
            const QString breite = QString::number(groesse.width());
            seite.rahmen->grab().save(praefix + name + u'-' + breite + QStringLiteral(".png"));
            seite.rahmen->verticalScrollBar()->setValue(weiterUnten(inhalt)->mapTo(inhalt, QPoint()).y());
            bench::warten(200);
            seite.rahmen->grab().save(praefix + name + QStringLiteral("-unten-") + breite + QStringLiteral(".png"));
        }
    };
    foto([&] { return new BudgetSection(grossId, projects, personen, {}); }, QStringLiteral("budget"),
         [](QWidget* w) { return w->findChild<QWidget*>(QStringLiteral("meilensteinKarte")); });
    foto([&] { return new AuswertungSection(grossId, projects, {}); }, QStringLiteral("auswertung"),
         [](QWidget* w) { return static_cast<AuswertungSection*>(w)->aufgabenKarte(); });
    foto([&] { return new AuswertungWeltView(projects, personen, {}); }, QStringLiteral("welt"),
         [](QWidget* w) { return static_cast<AuswertungWeltView*>(w)->ressourcenKarte(); });
    projects.flush();
    return 0;
}

struct Messung {
    double malen = 0.0;
    double nachAenderung = 0.0;
};

// Built and painted; then an estimate changed elsewhere until repainted.
Messung messen(int laeufe, ProjectStore& projects, const std::function<QWidget*()>& machen)
{
    Seite seite;
    Messung m;
    m.malen = bench::medianMs(
        laeufe,
        [&] {
            seite.zeigen(machen());
            seite.rahmen->repaint();
        },
        [&] { seite.rahmen.reset(); });
    seite.zeigen(machen());
    QApplication::processEvents();
    int runde = 0;
    m.nachAenderung = bench::medianMs(laeufe, [&] {
        schaetzungAendern(projects, grossId, ++runde);
        // The view recomputes in the next turn of the event loop.
        QApplication::processEvents();
        seite.rahmen->repaint();
    });
    return m;
}

void zeile(const char* was, double ms, double ziel)
{
    std::printf("%-52s %8s ms (Ziel <= %s)\n", was, bench::zahl(ms, 1).constData(), bench::zahl(ziel, 0).constData());
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(11, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    std::vector<Person> pool;
    if (!datenErzeugen(tmp.path() + QStringLiteral("/data/kontorix"), pool))
        return bench::nichtGemessen("budget_views", "Daten nicht geschrieben");
    ProjectStore projects;
    PersonStore personen;
    personen.setPersonen(pool);
    personen.save();
    if (!projects.project(grossId))
        return bench::nichtGemessen("budget_views", "Großprojekt nicht geladen");

    const Messung budget =
        messen(laeufe, projects, [&] { return new BudgetSection(grossId, projects, personen, [](const QUuid&) {}); });
    const Messung auswertung = messen(laeufe, projects, [&] { return new AuswertungSection(grossId, projects, [](const QUuid&) {}); });
    const Messung welt = messen(std::max(3, laeufe / 2), projects,
                                [&] { return new AuswertungWeltView(projects, personen, [](const QString&) {}); });

    // The store's part of a change: the edit, its save handed to the writer, the signals.
    int runde = 0;
    const double nurStore = bench::medianMs(laeufe, [&] {
        schaetzungAendern(projects, grossId, ++runde);
        QApplication::processEvents();
    });

    // The core alone on the same data.
    double pruefsumme = 0.0;
    const double budgetKern = bench::medianMs(laeufe, [&] {
        const Project& p = *projects.project(grossId);
        pruefsumme += Budget::projekt(p, personen.personen()).planPT;
        for (const ProjektGate& g : p.gates)
            pruefsumme += Budget::gate(g, p, personen.personen()).planPT;
        for (const ProjektAufgabe& a : p.aufgaben)
            if (a.art == ProjektAufgabe::Art::milestone)
                pruefsumme += Budget::meilenstein(a, p, personen.personen()).planPT;
    });
    const double auswertungKern = bench::medianMs(laeufe, [&] {
        const Project& p = *projects.project(grossId);
        const double h = p.effektiveStundenProTag();
        pruefsumme += Bewertung::kennzahlen(p.aufgaben, h).geleistetPT;
        for (const ProjektGate& g : p.gates)
            pruefsumme += Bewertung::gate(g, p).n;
        for (const ProjektAufgabe& a : p.aufgaben)
            pruefsumme += Bewertung::urteil(a, h).geleistetPT;
    });
    std::size_t zeilen = 0;
    const double weltKern = bench::medianMs(std::max(3, laeufe / 2), [&] {
        const std::vector<const Project*> alle = projects.projects().zeiger();
        zeilen = Bewertung::benchmarkUeber(alle, personen.skills()).size() + Bewertung::ressourceUeber(alle).size();
    });
    projects.flush();

    zeile("Budget-Tab anlegen und malen:", budget.malen, 150);
    zeile("Budget-Tab: Schätzung geändert bis neu gemalt:", budget.nachAenderung, 30);
    zeile("Auswertungs-Tab anlegen und malen:", auswertung.malen, 150);
    zeile("Auswertungs-Tab: Schätzung geändert bis neu gemalt:", auswertung.nachAenderung, 30);
    zeile("Übergreifende Auswertung anlegen und malen:", welt.malen, 300);
    zeile("Übergreifende Auswertung: eine Änderung bis neu gemalt:", welt.nachAenderung, 100);
    std::printf("davon die Änderung im Store allein (ohne Ansicht): %s ms\n", bench::zahl(nurStore, 1).constData());
    std::printf("Basis (Kern allein): Budget %s ms, Auswertung %s ms, übergreifend %s ms (%zu Zeilen; Prüfsumme %s)\n",
                bench::zahl(budgetKern, 2).constData(), bench::zahl(auswertungKern, 2).constData(),
                bench::zahl(weltKern, 2).constData(), zeilen, bench::zahl(pruefsumme, 0).constData());
    const auto verhaeltnis = [](double a, double b) { return bench::zahl(b > 0 ? a / b : 0.0, 1); };
    std::printf("Verhältnis Budget-Tab malen / Kern: %s, nach Änderung / Kern: %s\n", verhaeltnis(budget.malen, budgetKern).constData(),
                verhaeltnis(budget.nachAenderung, budgetKern).constData());
    std::printf("Verhältnis Auswertungs-Tab malen / Kern: %s, nach Änderung / Kern: %s\n",
                verhaeltnis(auswertung.malen, auswertungKern).constData(),
                verhaeltnis(auswertung.nachAenderung, auswertungKern).constData());
    std::printf("Verhältnis übergreifend malen / Kern: %s, nach Änderung / Kern: %s\n", verhaeltnis(welt.malen, weltKern).constData(),
                verhaeltnis(welt.nachAenderung, weltKern).constData());
    return 0;
}
