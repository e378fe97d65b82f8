/*
 * Rates the gates of a project by comparing what the team can do until the target date with the
 * effort still open. kritikalitaet takes the daily capacity from kapazitaetProAT and the remaining
 * effort from Aufwand, adds the effort up along the gate order and has ampelFuer turn each sum
 * into a light. projektAmpel reduces these lights to the worst one. The task counter is shared
 * between threads but influences no result.
 */
#include "planning/Arbeitspool.h"

#include "planning/Aufwand.h"
#include "planning/Kalendertag.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>

namespace kx::Arbeitspool {

namespace {

// Reports and the AI compute it off the UI thread too.
std::atomic<qint64> aufgabenGelesenZaehler = 0;

// Open tasks and milestones count for their gate.
bool zaehltFuerGates(const ProjektAufgabe& a)
{
    if (a.status == ProjektAufgabe::Status::abgenommen)
        return false;
    return a.art == ProjektAufgabe::Art::task || a.art == ProjektAufgabe::Art::milestone;
}

// The order of the checks decides: a released gate, or one without open items, is green even after
// its date, and a missed date is red however few efforts are known. Expects the sums and the ratio
// to be filled in already.
Ampel ampelFuer(const GateKritikalitaet& k, const QDate& heute)
{
    if (k.gesamt == 0 || k.gate.freigegeben)
        return Ampel::gruen;
    if (!k.gate.zieldatum)
        return Ampel::grau;
    if (Kalendertag::von(*k.gate.zieldatum) < heute)
        return Ampel::rot;
    // Below half, the sum rests mostly on assumed efforts: 2 of 5 items gives 0.4 and grau, while
    // 2 of 4 gives 0.5 and goes on to the ratio. The ratio is absent here when no effort remains.
    if (!k.ratio || double(k.gepflegt) / double(k.gesamt) < 0.5)
        return Ampel::grau;
    if (*k.ratio >= 1.5)
        return Ampel::gruen;
    if (*k.ratio >= 1.0)
        return Ampel::gelb;
    return Ampel::rot;
}

} // namespace

QString name(Ampel ampel)
{
    switch (ampel) {
    case Ampel::gruen: return QStringLiteral("gruen");
    case Ampel::gelb: return QStringLiteral("gelb");
    case Ampel::rot: return QStringLiteral("rot");
    case Ampel::grau: return QStringLiteral("grau");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about a missing one.
    return {};
}

QString uiLabel(Ampel ampel)
{
    switch (ampel) {
    case Ampel::gruen: return QCoreApplication::translate("Arbeitspool", "im Plan");
    case Ampel::gelb: return QCoreApplication::translate("Arbeitspool", "eng");
    case Ampel::rot: return QCoreApplication::translate("Arbeitspool", "kritisch");
    case Ampel::grau: return QCoreApplication::translate("Arbeitspool", "nicht bewertbar");
    }
    return {};
}

int arbeitstage(const Date& von, const Date& bis)
{
    if (bis <= von)
        return 0;
    // The start day is left out, so Friday to the following Monday gives 1.
    return Kalendertag::arbeitstageNach(Kalendertag::von(von), Kalendertag::von(bis));
}

std::vector<Person> internesTeam(const Project& projekt, const std::vector<Person>& personen)
{
    // The set is used up while the pool is walked: remove succeeds only the first time an id is
    // met.
    QSet<QUuid> verknuepft;
    for (const Beteiligter& b : projekt.beteiligte)
        if (b.personId)
            verknuepft.insert(*b.personId);
    std::vector<Person> team;
    for (const Person& p : personen) {
        // A person listed twice in the pool still counts once.
        if (p.typ == Person::Typ::intern && verknuepft.remove(p.id))
            team.push_back(p);
    }
    return team;
}

double kapazitaetProAT(const Project& projekt, const std::vector<Person>& personen)
{
    double summe = 0;
    for (const Person& p : internesTeam(projekt, personen))
        summe += p.kapazitaetPT.value_or(0.0);
    // Spreads the summed capacity over five working days: persons with 5 and 3 give 8 / 5 = 1.6
    // per day.
    return summe > 0 ? summe / 5.0 : 1.0;
}

std::vector<ProjektGate> gateFolge(const Project& projekt)
{
    return projekt.gateFolge();
}

std::vector<GateKritikalitaet> kritikalitaet(const Project& projekt, const std::vector<Person>& personen, const Date& heute)
{
    const std::vector<ProjektGate> gates = gateFolge(projekt);
    if (gates.empty())
        return {};
    const double kapazitaet = kapazitaetProAT(projekt, personen);
    const QDate heuteTag = Kalendertag::von(heute);

    // A gate counts the open items of itself and of every gate before it:
    // each item is read once into its own gate's sums, which then add up in gate order.
    QHash<QUuid, GateKritikalitaet> jeGate;
    jeGate.reserve(qsizetype(gates.size()));
    for (const ProjektGate& gate : gates)
        jeGate.insert(gate.id, {});
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        // Counts each record before the filter, so skipped tasks are included. Relaxed order is
        // enough because no other data depends on the counter.
        aufgabenGelesenZaehler.fetch_add(1, std::memory_order_relaxed);
        if (!zaehltFuerGates(a) || !a.gateId)
            continue;
        // find instead of operator[] keeps a task with an unknown gate from adding an entry of its
        // own.
        const auto it = jeGate.find(*a.gateId);
        if (it == jeGate.end())
            continue;
        const std::optional<double> rest = Aufwand::restaufwandPT(a, projekt);
        ++it->gesamt;
        it->gepflegt += rest.has_value();
        // An item without an effort is taken as one person-day but not as gepflegt: efforts of 3
        // and none give restPT 4, gepflegt 1, gesamt 2.
        it->restPT += rest.value_or(1.0);
    }

    std::vector<GateKritikalitaet> ergebnis;
    ergebnis.reserve(gates.size());
    // Running total over the gates so far. Open items of a released gate stay in it and weigh on
    // the gates after it.
    GateKritikalitaet bisher;
    for (const ProjektGate& gate : gates) {
        const GateKritikalitaet& eigen = jeGate[gate.id];
        bisher.gesamt += eigen.gesamt;
        bisher.gepflegt += eigen.gepflegt;
        bisher.restPT += eigen.restPT;
        GateKritikalitaet k{.gate = gate, .restPT = bisher.restPT, .gepflegt = bisher.gepflegt, .gesamt = bisher.gesamt};
        if (gate.zieldatum) {
            k.pufferAT = arbeitstage(heute, *gate.zieldatum);
            // With 1.6 person-days per day, 10 days left and 12.8 open, the ratio is 1.25, which
            // is gelb. The division needs restPT above 0.
            if (k.restPT > 0)
                k.ratio = kapazitaet * *k.pufferAT / k.restPT;
        }
        // Must come last, as the light is derived from the fields set above.
        k.ampel = ampelFuer(k, heuteTag);
        ergebnis.push_back(std::move(k));
    }
    return ergebnis;
}

qint64 aufgabenGelesen()
{
    return aufgabenGelesenZaehler.load(std::memory_order_relaxed);
}

std::optional<Ampel> projektAmpel(const Project& projekt, const std::vector<Person>& personen, const Date& heute)
{
    if (!projekt.planungAktiv)
        return std::nullopt;
    const auto gates = kritikalitaet(projekt, personen, heute);
    // Searched from worst to best, so a single grau gate is enough to keep the project from being
    // green.
    for (Ampel schlechteste : {Ampel::rot, Ampel::gelb, Ampel::grau}) {
        if (std::ranges::any_of(gates, [&](const GateKritikalitaet& k) { return k.ampel == schlechteste; }))
            return schlechteste;
    }
    if (gates.empty())
        return std::nullopt;
    return Ampel::gruen;
}

bool phaseFreigegeben(const ProjektGate& gate, const Project& projekt)
{
    const std::vector<ProjektGate> gates = gateFolge(projekt);
    const auto it = std::ranges::find(gates, gate.id, &ProjektGate::id);
    // Testing for the first gate here also protects std::prev below, which must not step before
    // the beginning.
    if (it == gates.end() || it == gates.begin())
        return true;
    return std::prev(it)->freigegeben;
}

} // namespace kx::Arbeitspool
