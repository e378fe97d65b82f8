/*
 * Prepares a project's entries for a board: selects them by gate or kind, counts progress, finds
 * the gates touched by a change, and creates or alters gates and entries. The lists hold pointers
 * into the aufgaben of the project passed in, so they must not outlive it or a change to that
 * vector. Whether an entry is done is decided by erledigt alone, which keeps the counters and the
 * split lists in agreement. No state is kept between calls; gateEntfernen and gateUmschalten
 * change the caller's project directly.
 */
#include "planning/Board.h"

#include "base/Clock.h"
#include "base/ZahlText.h"

#include <algorithm>
#include <QCoreApplication>
#include <QSet>

namespace kx {

namespace {

using Art = ProjektAufgabe::Art;

template<class Pred> Board::Eintraege auswahl(const Project& p, Pred pred)
{
    Board::Eintraege r;
    for (const ProjektAufgabe& a : p.aufgaben)
        if (pred(a))
            r.push_back(&a);
    return r;
}

} // namespace

bool Board::erledigt(const ProjektAufgabe& eintrag)
{
    return eintrag.status == ProjektAufgabe::Status::abgenommen;
}

// Gives 0 when nothing is counted, which avoids dividing by zero; 3 of 4 give 0.75.
double Board::Fortschritt::anteil() const
{
    return gezaehlt > 0 ? double(abgenommen) / double(gezaehlt) : 0.0;
}

QString Board::Fortschritt::text() const
{
    QString t = QCoreApplication::translate("Board", "%1/%2 abgenommen").arg(abgenommen).arg(gezaehlt);
    // The topics part is left out when none is open. The cast is there because translate() takes
    // its plural count as an int.
    if (offeneTopics > 0)
        t += QCoreApplication::translate("Board", " · %n Topics offen", nullptr, int(offeneTopics));
    return t;
}

// Tasks and milestones form the ratio, while topics show up only as long as they are open. Two
// accepted tasks, one open milestone and one open topic give 2 of 3 and one open topic.
Board::Fortschritt Board::fortschritt(const Project& projekt)
{
    Fortschritt f;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (a.art == Art::task || a.art == Art::milestone) {
            ++f.gezaehlt;
            f.abgenommen += erledigt(a) ? 1 : 0;
        } else if (a.art == Art::topic && !erledigt(a)) {
            ++f.offeneTopics;
        }
    }
    return f;
}

Board::Eintraege Board::imGate(const Project& projekt, const QUuid& gateId)
{
    return auswahl(projekt, [&](const ProjektAufgabe& a) { return a.gateId == gateId; });
}

// An entry whose gate id matches no gate of the project is listed here too; otherwise it would
// appear under no gate at all.
Board::Eintraege Board::ohneGate(const Project& projekt)
{
    QSet<QUuid> gates;
    for (const ProjektGate& g : projekt.gates)
        gates.insert(g.id);
    return auswahl(projekt, [&](const ProjektAufgabe& a) { return !a.gateId || !gates.contains(*a.gateId); });
}

// Gives the same lists as imGate in a single pass. A gate without entries has no key, and an id
// that belongs to no gate can be one.
QHash<QUuid, Board::Eintraege> Board::nachGate(const Project& projekt)
{
    QHash<QUuid, Eintraege> r;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.gateId)
            r[*a.gateId].push_back(&a);
    return r;
}

// Without a value, the change cannot be narrowed down and every gate has to be treated as changed.
// An empty set means that no gate is affected; a changed entry without a gate adds nothing to it.
std::optional<QSet<QUuid>> Board::geaenderteGates(const Project& alt, const Project& neu)
{
    // What a card reads besides its entries: the gate, codes, rights, rates, estimates.
    const bool gleicherRahmen = alt.gates == neu.gates && alt.kuerzel == neu.kuerzel && alt.serverRolle == neu.serverRolle
        && alt.methode == neu.methode && alt.beteiligte == neu.beteiligte && alt.standardTagessatz == neu.standardTagessatz
        && alt.schaetzEinheit == neu.schaetzEinheit && alt.ptProStoryPoint == neu.ptProStoryPoint
        && alt.stundenProTag == neu.stundenProTag;
    // Equal sizes are also what allows the loop below to use one index for both lists.
    if (!gleicherRahmen || alt.aufgaben.size() != neu.aufgaben.size())
        return std::nullopt;
    QSet<QUuid> gates;
    for (std::size_t i = 0; i < neu.aufgaben.size(); ++i) {
        const ProjektAufgabe& a = alt.aufgaben[i];
        const ProjektAufgabe& b = neu.aufgaben[i];
        // Entries are compared position by position, so a different id means that one was replaced
        // or the order changed.
        if (a.id != b.id)
            return std::nullopt;
        if (a == b)
            continue;
        // An entry moved from one gate to another changes both, the one it left and the one it
        // joined.
        for (const std::optional<QUuid>& g : {a.gateId, b.gateId})
            if (g)
                gates.insert(*g);
    }
    return gates;
}

Board::Eintraege Board::derArt(const Project& projekt, ProjektAufgabe::Art art)
{
    return auswahl(projekt, [&](const ProjektAufgabe& a) { return a.art == art; });
}

Board::Teilung Board::teilen(const Eintraege& eintraege)
{
    Teilung t;
    for (const ProjektAufgabe* a : eintraege)
        (erledigt(*a) ? t.erledigt : t.offen).push_back(a);
    return t;
}

qint64 Board::offene(const Eintraege& eintraege)
{
    return std::ranges::count_if(eintraege, [](const ProjektAufgabe* a) { return !erledigt(*a); });
}

QString Board::zaehler(const Eintraege& eintraege)
{
    const qint64 alle = qint64(eintraege.size());
    // With 5 entries, 2 of them open, the text is "3/5"; an empty list gives "0/0".
    return QStringLiteral("%1/%2").arg(alle - offene(eintraege)).arg(alle);
}

std::optional<Board::PersonAnzeige> Board::person(const Project& projekt, const ProjektAufgabe& eintrag)
{
    // An assignee that names nobody does not fall back to the linked person.
    const std::optional<QUuid> bezug = eintrag.zugewiesenId ? eintrag.zugewiesenId : eintrag.verantwortlichId;
    const Beteiligter* b = nullptr;
    if (bezug) {
        const auto it = std::ranges::find(projekt.beteiligte, *bezug, &Beteiligter::id);
        b = it != projekt.beteiligte.end() ? &*it : nullptr;
    }
    // The name comes from the participant found, else from the entry's own text verantwortlich.
    // The second value is true only for a participant who exists but has no link to a pool person.
    PersonAnzeige anzeige{b ? b->name : eintrag.verantwortlich, b && !b->personId};
    // A task gets a result even without a name; other kinds then have none.
    if (eintrag.art != Art::task && anzeige.name.isEmpty())
        return std::nullopt;
    return anzeige;
}

// Returns the gate without adding it to the project. The order starts at 0 and the number in the
// name at 1: if the highest order is 2, the new gate gets 3 and is called "G4 – ". Using the
// highest order instead of the number of gates avoids a clash after one has been removed.
ProjektGate Board::neuesGate(const Project& projekt)
{
    qint64 reihenfolge = 0;
    // max must not be called on an empty range.
    if (!projekt.gates.empty())
        reihenfolge = std::ranges::max(projekt.gates, {}, &ProjektGate::reihenfolge).reihenfolge + 1;
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = QStringLiteral("G%1 – ").arg(reihenfolge + 1);
    g.reihenfolge = reihenfolge;
    return g;
}

// The id is taken by value on purpose: a reference to the id of a gate inside projekt.gates would
// no longer hold it after erase_if, and the loop below still needs it. The entries themselves stay
// and lose only their gate.
void Board::gateEntfernen(Project& projekt, QUuid gateId)
{
    std::erase_if(projekt.gates, [&](const ProjektGate& g) { return g.id == gateId; });
    for (ProjektAufgabe& a : projekt.aufgaben)
        if (a.gateId == gateId)
            a.gateId.reset();
}

void Board::gateUmschalten(Project& projekt, const QUuid& gateId)
{
    const auto g = std::ranges::find(projekt.gates, gateId, &ProjektGate::id);
    // An unknown id leaves the project unchanged.
    if (g != projekt.gates.end())
        g->freigegeben = !g->freigegeben;
}

// The entry is not yet part of a project; the caller has to add it.
ProjektAufgabe Board::neuerEintrag(ProjektAufgabe::Art art, const std::optional<QUuid>& gateId)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.art = art;
    a.status = ProjektAufgabe::Status::geplant;
    a.gateId = gateId;
    a.quelle = QStringLiteral("manuell");
    a.createdAt = Date::now();
    return a;
}

Board::BudgetZeile Board::budgetZeile(const Budget::Rollup& rollup)
{
    BudgetZeile z;
    z.planText = QCoreApplication::translate("Board", "· Plan %1 PT").arg(ZahlText::pt(rollup.planPT));
    // Without a budget, ampel stays empty and the text names the plan alone, while the icon below
    // falls back to the one for keinBudget.
    if (rollup.budgetPT) {
        z.ampel = rollup.ampel();
        z.planText += QStringLiteral(" · ") + Budget::uiLabel(*z.ampel);
    }
    z.icon = Budget::icon(z.ampel.value_or(Budget::Ampel::keinBudget));
    // Planned costs of 0 leave the euro text empty.
    if (rollup.planKosten > 0.0)
        z.euro = QStringLiteral("· ") + ZahlText::euro(rollup.planKosten);
    return z;
}

} // namespace kx
