/*
 * Carries the answer of a gate analysis into the project. gateAnalyseStand freezes the numbering
 * of open tasks and gates, and applyGateAnalyse needs that same state back to translate the
 * answer's numbers into ids. GateAbgleich works through the entries in order, builds a new gate
 * list beside the old one, and assigns tasks and appends suggestions to the project as it goes.
 * Only then is the new list stored, tasks named as gateless are released, and links to missing
 * gates are cleared.
 */
#include "model/Project.h"

#include "model/PLVorschlagText.h"
#include "model/TextMatch.h"
#include "model/Todo.h"

#include <QSet>

#include <algorithm>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

QString getrimmt(const std::optional<QString>& text)
{
    return text ? TextMatch::horizontalGetrimmt(*text) : QString();
}

// One call's working state: the gate order as it stands, the new list and
// the gates already placed in it.
class GateAbgleich {
public:
    GateAbgleich(Project& p, const GateAnalyseStand& gesendet)
        : m_p(p)
        , m_gesendet(gesendet)
        , m_alt(p.gateFolge())
    {
    }

    void eintragAnwenden(const GateEntry& e, qint64 position)
    {
        std::optional<ProjektGate> gate = aufloesen(e);
        if (!gate || m_benutzt.contains(gate->id))
            return; // each gate once: the first entry naming it wins
        aktualisieren(*gate, e, position);
        m_benutzt.insert(gate->id);
        m_neu.push_back(*gate);
        // A task number listed under several gates ends at the last of them, since a later entry
        // overwrites gateId.
        for (qint64 nummer : e.items.value_or(std::vector<qint64>{}))
            if (ProjektAufgabe* a = aufgabeZu(nummer))
                a->gateId = gate->id;
        for (const GateFehlend& f : e.fehlend.value_or(std::vector<GateFehlend>{}))
            vorschlagen(f, *gate);
    }

    // The gates the answer left out follow in their old order.
    std::vector<ProjektGate> abschliessen()
    {
        for (const ProjektGate& g : m_alt) {
            if (m_benutzt.contains(g.id))
                continue;
            ProjektGate bleibt = g;
            bleibt.reihenfolge = qint64(m_neu.size());
            m_neu.push_back(std::move(bleibt));
        }
        // Empties m_neu, so this has to be the last use of the list; aufgabeZu stays usable
        // afterwards because it reads only m_quellen and the project.
        return std::move(m_neu);
    }

    ProjektAufgabe* aufgabeZu(qint64 nummer)
    {
        const auto it = m_quellen.find(nummer);
        return it == m_quellen.end() ? nullptr : m_p.aufgabeMitId(it->second);
    }

private:
    const ProjektGate* altMitId(const QUuid& id) const
    {
        const auto it = std::ranges::find(m_alt, id, &ProjektGate::id);
        return it == m_alt.end() ? nullptr : &*it;
    }

    std::optional<ProjektGate> aufloesen(const GateEntry& e) const
    {
        // The number beats the name. With three gates sent, 0 to 2 are looked up here, while 3 or
        // -1 falls through to the name.
        if (e.nummer && *e.nummer >= 0 && std::size_t(*e.nummer) < m_gesendet.gates.size()) {
            // The gate that stood at this place when the prompt was built;
            // when it is gone since, the entry has nothing to act on.
            const ProjektGate* g = altMitId(m_gesendet.gates[std::size_t(*e.nummer)]);
            return g ? std::optional(*g) : std::nullopt;
        }
        const QString name = getrimmt(e.name);
        if (e.name) {
            const auto it = std::ranges::find_if(
                m_alt, [&](const ProjektGate& g) { return g.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (it != m_alt.end())
                return *it;
        }
        if (name.isEmpty())
            return std::nullopt;
        ProjektGate neu;
        neu.id = QUuid::createUuid();
        neu.name = name;
        return neu;
    }

    // Values the answer omits stay as they were, and so do blank names, empty criteria lists and
    // unreadable dates. The purpose is the exception: an empty text that is given replaces the old
    // one.
    static void aktualisieren(ProjektGate& g, const GateEntry& e, qint64 position)
    {
        if (const QString name = getrimmt(e.name); !name.isEmpty())
            g.name = name;
        if (e.zweck)
            g.zweck = *e.zweck;
        if (e.kriterien && !e.kriterien->empty())
            g.kriterien = *e.kriterien;
        if (e.zieldatum) {
            if (const auto tag = Todo::isoDay.parse(*e.zieldatum))
                g.zieldatum = tag;
        }
        g.reihenfolge = position;
    }

    // A suggestion is appended before the next title is checked, so a title
    // the answer repeats yields one suggestion only.
    void vorschlagen(const GateFehlend& f, const ProjektGate& gate)
    {
        const QString titel = getrimmt(f.titel);
        if (titel.isEmpty() || m_p.kenntAufgabe(titel) || m_p.hatOffenenVorschlag(titel))
            return;
        PLVorschlag v;
        v.id = QUuid::createUuid();
        v.quelle = u"ki"_s;
        v.quelleLabel = PLVorschlagText::gateAnalyse();
        v.typ = PLVorschlag::Typ::neuerTask;
        v.beschreibung = titel;
        v.belegText = PLVorschlagText::ohneZitatGate(gate.name);
        v.neuerTitel = titel;
        v.gateId = gate.id;
        v.neueArt = f.art == u"milestone"_s ? u"milestone"_s : u"task"_s;
        v.faellig = f.datum ? Todo::isoDay.parse(*f.datum) : std::nullopt;
        v.zustand = PLVorschlag::Zustand::offen;
        v.erstelltAm = Date::now();
        m_p.vorschlaege.push_back(std::move(v));
    }

    Project& m_p;
    // Held by reference, so the state must outlive this object.
    const GateAnalyseStand& m_gesendet;
    // Members are initialised in declaration order, so this has to stay below m_gesendet.
    const std::map<qint64, QUuid> m_quellen = m_gesendet.quellen();
    // A sorted copy: lookups see the gates as they were before the call, even while entries rename
    // them.
    const std::vector<ProjektGate> m_alt;
    std::vector<ProjektGate> m_neu;
    QSet<QUuid> m_benutzt;
};

} // namespace

std::vector<ProjektGate> Project::gateFolge() const
{
    std::vector<ProjektGate> folge = gates;
    // Stable, so gates with the same reihenfolge keep their order in the list.
    std::ranges::stable_sort(folge, {}, &ProjektGate::reihenfolge);
    return folge;
}

GateAnalyseStand Project::gateAnalyseStand() const
{
    GateAnalyseStand stand;
    // The number counts only the tasks taken in, not the place in aufgaben: if the second of four
    // titled tasks is abgenommen, the others get 0, 1 and 2.
    for (const ProjektAufgabe& a : aufgaben)
        if (a.status != ProjektAufgabe::Status::abgenommen && !TextMatch::horizontalGetrimmt(a.titel).isEmpty())
            stand.offene.push_back({qint64(stand.offene.size()), a});
    for (const ProjektGate& g : gateFolge())
        stand.gates.push_back(g.id);
    return stand;
}

void Project::applyGateAnalyse(const GateAnalyseResult& result, const GateAnalyseStand& gesendet)
{
    GateAbgleich abgleich(*this, gesendet);
    for (std::size_t i = 0; i < result.gates.size(); ++i)
        abgleich.eintragAnwenden(result.gates[i], qint64(i));
    gates = abgleich.abschliessen();

    // After all gates, so a number listed under a gate and here ends without one.
    for (qint64 nummer : result.ohneGate)
        if (ProjektAufgabe* a = abgleich.aufgabeZu(nummer))
            a->gateId.reset();

    // Needs the new list in place, since gates created above are in it alone; with the old list
    // their tasks would be released again.
    QSet<QUuid> gateIds;
    for (const ProjektGate& g : gates)
        gateIds.insert(g.id);
    for (ProjektAufgabe& a : aufgaben)
        if (a.gateId && !gateIds.contains(*a.gateId))
            a.gateId.reset();
}

} // namespace kx
