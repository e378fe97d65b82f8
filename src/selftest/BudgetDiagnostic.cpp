/*
 * Prints the budget roll-ups of one project, taken from a built-in sample or from the stored data.
 * run() picks the project and its people, prints the header and the project total, then hands both
 * to gates(), sprints() and meilensteine(), each of which stays silent when it has nothing to
 * show. The Budget functions do the calculation and zeile() formats their Rollup, so all levels
 * share one layout. The samples take the current time from Clock, and their ids are new on each
 * call.
 */
#include "selftest/BudgetDiagnostic.h"

#include "base/Clock.h"
#include "base/ZahlText.h"
#include "model/MethodenMerkmale.h"
#include "planning/Aufwand.h"
#include "planning/Budget.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>

namespace kx {

namespace {



Project sampleProjekt(const QString& id, const QString& name, Projektmethode methode, const QDateTime& jetzt)
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = Date::fromDateTime(jetzt);
    p.methode = methode;
    p.planungAktiv = true;
    return p;
}

ProjektAufgabe sampleAufgabe(const QString& titel, const QDateTime& jetzt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.quelle = QStringLiteral("manuell");
    a.createdAt = Date::fromDateTime(jetzt);
    return a;
}

Taetigkeit buchung(double stunden, const QString& notiz, const QDateTime& jetzt)
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::fromDateTime(jetzt);
    t.stunden = stunden;
    t.notiz = notiz;
    t.erstelltAm = Date::fromDateTime(jetzt);
    return t;
}

QString einheitKuerzel(Schaetzeinheit einheit)
{
    return einheit == Schaetzeinheit::storyPoints ? QStringLiteral("SP") : QStringLiteral("PT");
}

QString kopf(const Project& p)
{
    // The conversion rate appears only for projects estimated in story points; sample-agil sets it
    // to 0.5. Without a standard rate strich is shown instead of a price.
    QString text = QStringLiteral("budgettest: ") + p.name + QStringLiteral(" — Methode ") + uiLabel(p.methode)
        + QStringLiteral(" · Einheit ") + label(p.schaetzEinheit);
    if (p.schaetzEinheit == Schaetzeinheit::storyPoints)
        text += QStringLiteral(" (1 SP = ") + ZahlText::datei(p.effektivePtProStoryPoint(), 2) + QStringLiteral(" PT)");
    const QString satz = p.standardTagessatz ? ZahlText::euro(*p.standardTagessatz) + QStringLiteral("/PT") : strich;
    return text + QStringLiteral(" · Standardsatz ") + satz;
}

// One roll-up: the PT line, and the euro line when there is anything to price.
QString zeile(const QString& label, const Budget::Rollup& r)
{
    const std::optional<double> auslastung = r.auslastung();
    // A missing budget or utilisation shows as strich, so it cannot be mistaken for zero. The
    // arg() calls bind to the last literal alone, which keeps a percent sign in a label from being
    // taken as a placeholder.
    QString text = QStringLiteral("  [") + Budget::uiLabel(r.ampel()) + QStringLiteral("] ") + label
        + QStringLiteral(": Budget ") + (r.budgetPT ? ZahlText::datei(*r.budgetPT, 1) + QStringLiteral(" PT") : strich)
        + QStringLiteral(" · Plan ") + ZahlText::datei(r.planPT, 1) + QStringLiteral(" PT")
        + QStringLiteral(" · Rest ") + ZahlText::datei(r.restPT, 1) + QStringLiteral(" PT")
        + QStringLiteral(" · Verbraucht ") + ZahlText::datei(r.verbrauchtPT(), 1) + QStringLiteral(" PT")
        + QStringLiteral(" · Ausl. ") + (auslastung ? ZahlText::datei(*auslastung * 100.0, 0) + u'%' : strich)
        + QStringLiteral(" · (%1/%2 gepflegt)").arg(r.gepflegt).arg(r.gesamt);
    // The euro line needs a planned cost above zero or a budget with a price. If only the planned
    // cost exists, the line still appears, with strich for the budget.
    const std::optional<double> budgetKosten = r.budgetKosten();
    if (r.planKosten > 0.0 || budgetKosten)
        text += QStringLiteral("\n      €: Budget ") + (budgetKosten ? ZahlText::euro(*budgetKosten) : strich)
            + QStringLiteral(" · Plan ") + ZahlText::euro(r.planKosten)
            + QStringLiteral(" · Verbraucht ") + ZahlText::euro(r.verbrauchtKosten());
    return text;
}

void gates(const Project& p, const std::vector<Person>& personen, SelbsttestBericht& out)
{
    if (!gatesAnlegbar(p.methode) || p.gates.empty())
        return;
    // Sorts a copy because p is const. The sort is stable, so gates with equal reihenfolge keep
    // their stored order.
    std::vector<ProjektGate> sortiert = p.gates;
    std::ranges::stable_sort(sortiert, {}, &ProjektGate::reihenfolge);
    out.zeile(QStringLiteral("\n== Gates =="));
    for (const ProjektGate& g : sortiert)
        out.zeile(zeile(g.name.isEmpty() ? QStringLiteral("(Gate)") : g.name, Budget::gate(g, p, personen)));
}

double backlogPT(const Project& p, const std::vector<ProjektAufgabe>& backlog)
{
    double summe = 0.0;
    for (const ProjektAufgabe& a : backlog) {
        // Story points count only if the project estimates in them and the task has a value;
        // otherwise the estimate in days is used, and a task with neither adds nothing. In
        // sample-agil the backlog is Story C: 13 points at 0.5 make 6.5 PT.
        if (p.schaetzEinheit == Schaetzeinheit::storyPoints && a.storyPoints)
            summe += *a.storyPoints * p.effektivePtProStoryPoint();
        else if (a.aufwandPT)
            summe += *a.aufwandPT;
    }
    return summe;
}

void sprints(const Project& p, const std::vector<Person>& personen, SelbsttestBericht& out)
{
    // A project without sprints ends here, so its backlog is not printed either.
    if (!mitSprints(p.methode) || p.sprints.empty())
        return;
    const QString einheit = einheitKuerzel(p.schaetzEinheit);
    out.zeile(QStringLiteral("\n== Sprints =="));
    for (const Sprint& s : p.sprints) {
        out.zeile(zeile(s.name + (s.abgeschlossen ? QStringLiteral(" (fertig)") : QString()), Budget::sprint(s, p, personen)));
        // Velocity is given in the project's own unit, SP or PT, while the backlog total below is
        // converted to PT.
        out.zeile(QStringLiteral("      Velocity: ") + ZahlText::datei(p.velocity(s), 1) + u' ' + einheit);
    }
    // Passing no sprint id selects the tasks that belong to no sprint, which form the product
    // backlog.
    const std::vector<ProjektAufgabe> backlog = p.aufgabenImSprint(std::nullopt);
    out.zeile(QStringLiteral("  Product-Backlog: %1 Einträge · %2 PT").arg(backlog.size()).arg(ZahlText::datei(backlogPT(p, backlog), 1)));
    // The mean is optional; without a value the line is left out rather than printed as zero.
    if (const std::optional<double> mittel = p.mittlereVelocity(3))
        out.zeile(QStringLiteral("  Mittlere Velocity: ") + ZahlText::datei(*mittel, 1) + u' ' + einheit);
}

void meilensteine(const Project& p, const std::vector<Person>& personen, SelbsttestBericht& out)
{
    bool ueberschrift = false;
    for (const ProjektAufgabe& m : p.aufgaben) {
        // Unlike gates and sprints, milestones are not tied to a method: a budget of their own is
        // what gets them listed.
        if (m.art != ProjektAufgabe::Art::milestone || !m.budgetPT)
            continue;
        // exchange returns the old flag and sets it to true, so the heading is printed before the
        // first match and not again. Without a match there is no heading.
        if (!std::exchange(ueberschrift, true))
            out.zeile(QStringLiteral("\n== Meilensteine (mit Budget) =="));
        out.zeile(zeile(m.titel.isEmpty() ? QStringLiteral("(Meilenstein)") : m.titel, Budget::meilenstein(m, p, personen)));
    }
}

} // namespace

// Estimates and budgets are chosen to differ by level. G1 holds 10 + 6 = 16 PT against 20, G2
// holds 18 against 15, and the project 34 against 30.
std::pair<Project, std::vector<Person>> BudgetDiagnostic::sample()
{
    const QDateTime jetzt = Clock::now();
    Project p = sampleProjekt(QStringLiteral("sample"), QStringLiteral("Sample"), Projektmethode::wasserfall, jetzt);
    p.budgetPT = 30.0;
    p.standardTagessatz = 900.0;
    ProjektGate g1;
    g1.id = QUuid::createUuid();
    g1.name = QStringLiteral("G1 Konzept");
    g1.budgetPT = 20.0;
    ProjektGate g2;
    g2.id = QUuid::createUuid();
    g2.name = QStringLiteral("G2 Umsetzung");
    g2.budgetPT = 15.0;
    g2.reihenfolge = 1;
    p.gates = {g1, g2};

    Person anna;
    anna.id = QUuid::createUuid();
    anna.name = QStringLiteral("Anna");
    // Anna has her own daily rate, Ben has none and task C has no assignee, so the sample mixes a
    // personal rate with cases that leave just the project's 900.
    anna.tagessatz = 800.0;
    Person ben;
    ben.id = QUuid::createUuid();
    ben.name = QStringLiteral("Ben");

    ProjektAufgabe a = sampleAufgabe(QStringLiteral("A: Konzept"), jetzt);
    a.gateId = g1.id;
    a.aufwandPT = 10.0;
    a.zugewiesenId = anna.id;
    // Two bookings of 8 hours and no explicit remaining effort. B and C are the opposite case:
    // nothing booked, and a remaining effort equal to the estimate.
    a.taetigkeiten = {buchung(8.0, QStringLiteral("Tag 1"), jetzt), buchung(8.0, QStringLiteral("Tag 2"), jetzt)};
    ProjektAufgabe b = sampleAufgabe(QStringLiteral("B: Review"), jetzt);
    b.gateId = g1.id;
    b.aufwandPT = 6.0;
    b.restaufwandPT = 6.0;
    b.zugewiesenId = ben.id;
    ProjektAufgabe c = sampleAufgabe(QStringLiteral("C: Umsetzung"), jetzt);
    c.gateId = g2.id;
    c.aufwandPT = 18.0;
    c.restaufwandPT = 18.0;
    p.aufgaben = {a, b, c};
    return {p, {anna, ben}};
}

// The stories add up to 8 + 5 + 13 = 26 points, which at 0.5 PT each are 13 PT against a budget of
// 12. With an empty people list the standard rate is the only price.
std::pair<Project, std::vector<Person>> BudgetDiagnostic::sampleAgil()
{
    const QDateTime jetzt = Clock::now();
    Project p = sampleProjekt(QStringLiteral("sample-agil"), QStringLiteral("Sample Agil"), Projektmethode::scrum, jetzt);
    p.schaetzEinheit = Schaetzeinheit::storyPoints;
    p.ptProStoryPoint = 0.5;
    p.budgetPT = 12.0;
    p.standardTagessatz = 1000.0;
    Sprint s1;
    s1.id = QUuid::createUuid();
    s1.name = QStringLiteral("Sprint 1");
    // Only Sprint 1 is closed, and its one story is accepted; Sprint 2 is still open with a
    // planned story. That gives the velocity lines a finished and an unfinished case.
    s1.abgeschlossen = true;
    s1.nummer = 1;
    s1.ende = Date::fromDateTime(jetzt.addDays(-7));
    Sprint s2;
    s2.id = QUuid::createUuid();
    s2.name = QStringLiteral("Sprint 2");
    s2.nummer = 2;
    p.sprints = {s1, s2};

    const auto story = [&](const QString& titel, double punkte, std::optional<QUuid> sprint, ProjektAufgabe::Status status) {
        ProjektAufgabe a = sampleAufgabe(titel, jetzt);
        a.storyPoints = punkte;
        a.sprintId = sprint;
        a.status = status;
        return a;
    };
    p.aufgaben = {story(QStringLiteral("Story A"), 8.0, s1.id, ProjektAufgabe::Status::abgenommen),
                  story(QStringLiteral("Story B"), 5.0, s2.id, ProjektAufgabe::Status::geplant),
                  story(QStringLiteral("Story C"), 13.0, std::nullopt, ProjektAufgabe::Status::geplant)};
    return {p, {}};
}

int BudgetDiagnostic::run(const QString& projektName, std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("budgettest"), out);
    std::pair<Project, std::vector<Person>> daten;
    if (projektName == QLatin1String("sample")) {
        daten = sample();
    } else if (projektName == QLatin1String("sample-agil")) {
        daten = sampleAgil();
    } else {
        std::optional<Project> projekt = DiagnoseDaten::projekt(projektName);
        // Ends before the header, so an unknown name leaves a single line of output and the code
        // 1.
        if (!projekt) {
            bericht.zeile(QStringLiteral("budgettest: Projekt ") + projektName + QStringLiteral(" nicht gefunden"));
            return 1;
        }
        daten = {std::move(*projekt), DiagnoseDaten::pool().personen};
    }
    // Both names refer into daten, which has to outlive the calls below.
    const auto& [p, personen] = daten;

    bericht.zeile(kopf(p));
    bericht.zeile(QStringLiteral("\n== Projekt =="));
    bericht.zeile(zeile(QStringLiteral("Projektbudget"), Budget::projekt(p, personen)));
    gates(p, personen, bericht);
    sprints(p, personen, bericht);
    meilensteine(p, personen, bericht);
    return 0;
}

void BudgetDiagnostic::runAndExit(const QString& projektName)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
