/*
 * Checks that rules whose action affects a status are recorded as suggestions, and lists what the
 * rules of one stored project would trigger. run() evaluates the project once and uses those hits
 * for the listing, the totals and the debounce check. The checks on actions and gates use rules
 * and a project made up in memory, so they do not depend on the chosen project. The checks append
 * their findings to one shared list, and the exit code is 1 when that list is not empty or the
 * project is not found.
 */
#include "selftest/FlowDiagnostic.h"

#include "rules/Flows.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>

namespace kx {

namespace {

// The first stored project, in file order, whose name contains the text.
std::optional<Project> projektMit(const QString& teil)
{
    // projekteMit() gives nothing for an empty text, so an empty argument ends as a project that
    // was not found.
    std::vector<Project> treffer = DiagnoseDaten::projekteMit(teil);
    if (treffer.empty())
        return std::nullopt;
    return std::move(treffer.front());
}

// The rule asks for direct mode; only then does a run recorded as a suggestion show that the
// action decided, not the rule's own setting.
Flow probeRegel(Flow::Aktion aktion)
{
    return Flow{.id = QUuid::createUuid(),
                .name = QStringLiteral("Prüfmuster"),
                .aktiv = true,
                .trigger = Flow::Trigger::taskOhneOwner,
                .aktion = aktion,
                .modus = Flow::Modus::direkt,
                .schwelle = std::nullopt};
}

// Builds the hit by hand instead of evaluating a project, so only the step from hit to recorded
// run is tested.
std::vector<FlowLauf> probeLaeufe(Flow::Aktion aktion)
{
    const Flows::Treffer t{.flow = probeRegel(aktion), .ausloeser = QStringLiteral("Prüfmuster"), .aufgabeId = {}, .gateId = {}};
    return Flows::laeufe({t});
}

void pruefeAktionen(QStringList& fehler)
{
    // Going through the enumeration, not a fixed list, brings a further action into the check once
    // statuswirksam() reports it.
    for (const Flow::Aktion aktion : allCases<Flow::Aktion>()) {
        if (!Flow::statuswirksam(aktion))
            continue;
        const auto l = probeLaeufe(aktion);
        if (l.empty() || !l.front().alsVorschlag)
            fehler.append(Flow::text(aktion) + QStringLiteral(": Lauf nicht als Vorschlag protokolliert"));
    }
    // This action is judged by the wording of the recorded outcome, so a change to that text in
    // the rules makes the check fail.
    const auto ki = probeLaeufe(Flow::Aktion::kiAnalyse);
    if (ki.empty() || !ki.front().ergebnis.contains(QStringLiteral("wartet auf Auslösung")))
        fehler.append(Flow::text(Flow::Aktion::kiAnalyse) + QStringLiteral(": läuft ohne ausdrückliche Auslösung"));
}

ProjektAufgabe gateAufgabe(const QString& titel, ProjektAufgabe::Status status, const QUuid& gateId, const Date& jetzt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    a.quelle = QStringLiteral("manuell");
    a.gateId = gateId;
    a.createdAt = jetzt;
    return a;
}

// A gate whose single task is accepted must produce a hit that carries the gate's id and the
// rule's action. Adding a task in progress to the same gate must silence the trigger, so the
// second half relies on the project built in the first.
void pruefeGateTrigger(QStringList& fehler)
{
    const Date jetzt = Date::now();
    Project p;
    p.id = QStringLiteral("flow-gate");
    p.name = QStringLiteral("Gate-Probe");
    p.createdAt = jetzt;
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    gate.name = QStringLiteral("G1 – Probe");
    p.gates = {gate};
    p.flows = {Flow{.id = QUuid::createUuid(),
                    .name = QStringLiteral("Probe"),
                    .aktiv = true,
                    .trigger = Flow::Trigger::gateKriterienErfuellt,
                    .aktion = Flow::Aktion::wizardVorschlagen,
                    .modus = Flow::Modus::direkt,
                    .schwelle = std::nullopt}};
    p.aufgaben = {gateAufgabe(QStringLiteral("erledigt"), ProjektAufgabe::Status::abgenommen, gate.id, jetzt)};

    const auto erfuellt = Flows::auswerten(p, {}, Date::now());
    if (erfuellt.empty()) {
        fehler.append(QStringLiteral("erfülltes Gate erzeugt keinen Treffer"));
    } else {
        if (!erfuellt.front().gateId)
            fehler.append(QStringLiteral("Gate-Treffer ohne gateId — Karte kann den Wizard nicht öffnen"));
        if (erfuellt.front().flow.aktion != Flow::Aktion::wizardVorschlagen)
            fehler.append(QStringLiteral("Gate-Treffer mit falscher Aktion"));
    }

    p.aufgaben.push_back(gateAufgabe(QStringLiteral("noch offen"), ProjektAufgabe::Status::inBearbeitung, gate.id, jetzt));
    if (!Flows::auswerten(p, {}, Date::now()).empty())
        fehler.append(QStringLiteral("Gate mit offener Aufgabe gilt faelschlich als erfuellt"));
}

// Shows the mode that takes effect, not just the stored one: a direct rule with a status-affecting
// action is printed as PL-Dialog with the forced-mode note, a direct rule with another action as
// direkt.
void regelListe(const Project& p, const std::vector<FlowLauf>& eintraege, SelbsttestBericht& out)
{
    for (const Flow& f : p.flows) {
        const bool statuswirksam = Flow::statuswirksam(f.aktion);
        const bool direkt = f.modus == Flow::Modus::direkt;
        out.zeile(QStringLiteral("\n  ") + (f.aktiv ? u'●' : u'○') + u' ' + f.name);
        out.zeile(QStringLiteral("      ") + Flow::text(f.trigger) + QStringLiteral(" → ") + Flow::text(f.aktion)
                  + QStringLiteral("  ·  ") + (!statuswirksam && direkt ? QStringLiteral("direkt") : QStringLiteral("PL-Dialog"))
                  + (statuswirksam && direkt ? QStringLiteral("  [Modus erzwungen]") : QString()));
        // The pointers lead into the caller's list, which does not change while the rules are
        // printed.
        std::vector<const FlowLauf*> eigene;
        for (const FlowLauf& l : eintraege)
            if (l.flowId == f.id)
                eigene.push_back(&l);
        // Caps the output at five triggers per rule: with 7 hits, five are printed and the line
        // after them says 2 more.
        for (std::size_t i = 0; i < std::min<std::size_t>(eigene.size(), 5); ++i)
            out.zeile(QStringLiteral("      · ") + eigene[i]->ausloeser);
        if (eigene.size() > 5)
            out.zeile(QStringLiteral("      … und %1 weitere").arg(eigene.size() - 5));
        if (eigene.empty())
            out.zeile(QStringLiteral("      keine Treffer"));
    }
}

// Debounce: a first run records every hit, an immediate second none, and a
// changed outcome counts as new again.
void pruefeEntprellung(const std::vector<Flows::Treffer>& treffer, SelbsttestBericht& out, QStringList& fehler)
{
    const auto erste = Flows::neueLaeufe(treffer, {});
    // The first result serves as the history for the second call, which must then find nothing
    // new.
    const auto zweite = Flows::neueLaeufe(treffer, erste);
    out.zeile(QStringLiteral("Entprellung: erste Auswertung %1 Eintrag/Eintraege, unmittelbar danach %2")
                  .arg(erste.size())
                  .arg(zweite.size()));
    if (erste.size() != treffer.size())
        fehler.append(QStringLiteral("erste Auswertung protokolliert nicht alle Treffer"));
    if (!zweite.empty())
        fehler.append(QStringLiteral("dieselbe Lage wurde doppelt protokolliert"));
    // Without hits the size comparisons would hold as 0 equal to 0 and prove nothing, so an empty
    // evaluation counts as an error.
    if (treffer.empty())
        fehler.append(QStringLiteral("Muster erzeugt keine Treffer — die Entprellung waere nicht pruefbar"));

    // These copies keep the rule and the trigger of each entry and differ in outcome, id and time.
    // Used as the history, they must not suppress a single hit.
    std::vector<FlowLauf> geaendert;
    for (const FlowLauf& l : erste) {
        FlowLauf neu = l;
        neu.id = QUuid::createUuid();
        neu.zeit = Date::now();
        neu.ergebnis = l.ergebnis + QStringLiteral(" (anders)");
        geaendert.push_back(std::move(neu));
    }
    if (Flows::neueLaeufe(treffer, geaendert).size() != treffer.size())
        fehler.append(QStringLiteral("geaendertes Ergebnis wurde als Dublette verworfen"));
}

} // namespace

int FlowDiagnostic::run(const QString& projektName, std::ostream& stream)
{
    SelbsttestBericht out(QStringLiteral("Governance"), stream);
    std::optional<Project> gefunden = projektMit(projektName);
    if (!gefunden) {
        out.zeile(QStringLiteral("flowtest: Projekt ") + projektName + QStringLiteral(" nicht gefunden"));
        return 1;
    }
    // An unreadable pool file gives no persons here, and the evaluation goes ahead without them.
    const std::vector<Person> personen = DiagnoseDaten::pool().personen;
    Project& p = *gefunden; // a working copy: never written back
    QString zusatz;
    // A project without rules is tested with the standard set, which is put into this copy only;
    // the heading line says so.
    if (p.flows.empty()) {
        p.flows = Flows::standardFlows();
        zusatz = QStringLiteral(" (Standard, nicht gespeichert)");
    }
    out.zeile(QStringLiteral("flowtest: ") + p.name + QStringLiteral(" — ") + QString::number(p.flows.size())
              + QStringLiteral(" Flow(s)") + zusatz + QStringLiteral(", %1 Aufgaben, %2 Gates").arg(p.aufgaben.size()).arg(p.gates.size()));

    const auto treffer = Flows::auswerten(p, personen, Date::now());
    const auto eintraege = Flows::laeufe(treffer);

    QStringList fehler;
    pruefeAktionen(fehler);
    pruefeGateTrigger(fehler);

    regelListe(p, eintraege, out);
    const auto vorschlaege = std::ranges::count_if(eintraege, [](const FlowLauf& l) { return l.alsVorschlag; });
    // The cast keeps the subtraction signed, as the count of suggestions is signed too: 7 entries
    // with 3 suggestions print 4 as direct.
    out.zeile(QStringLiteral("\n%1 Treffer gesamt · %2 als Vorschlag · %3 direkt")
                  .arg(eintraege.size())
                  .arg(vorschlaege)
                  .arg(qsizetype(eintraege.size()) - vorschlaege));
    pruefeEntprellung(treffer, out, fehler);

    // Errors are only collected up to this point, so the full listing is printed before the
    // verdict.
    if (fehler.isEmpty()) {
        out.zeile(QStringLiteral("✓ Governance: keine statuswirksame Aktion läuft direkt."));
        return 0;
    }
    out.zeile(QStringLiteral("GOVERNANCE VERLETZT: %1 — das darf nicht vorkommen.").arg(fehler.size()));
    for (const QString& f : fehler)
        out.zeile(QStringLiteral("  · ") + f);
    return 1;
}

void FlowDiagnostic::runAndExit(const QString& projektName)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
