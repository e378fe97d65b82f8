/*
 * Turns a computed SteuerungsStand into flat lists of display rows for the week grids: matrix()
 * yields team rows with the member rows of open teams beneath them, agenten() one row per AI
 * agent. matrix() pairs team rows and members by index, because gruppen() returns one member list
 * for each entry of stand.teamZeilen, in the same order. Nothing is kept between calls; the set of
 * expanded teams comes from the caller.
 */
#include "ui/steering/RasterZeile.h"

#include "base/ZahlText.h"

#include <QCoreApplication>

namespace kx::Raster {

namespace {

using Arbeitspool::AuslastungsZeile;
using Arbeitspool::TeamAuslastungsZeile;

RasterZeile teamZeile(const TeamAuslastungsZeile& t, int anzahlTeams, const QSet<QUuid>& expandiert)
{
    RasterZeile z;
    z.art = RasterZeile::Art::team;
    z.id = t.id();
    z.name = t.team ? t.team->name : QCoreApplication::translate("kx::SteuerungView", "Ohne Team");
    z.mitglieder = t.mitglieder;
    // A row that cannot be folded is open by the next line's conditions, so no row stays closed
    // without a click to open it.
    z.faltbar = t.team && anzahlTeams > 1;
    z.offen = !t.team || expandiert.contains(t.team->id) || anzahlTeams < 2;
    // Plan and capacity are read with one index, so kapazitaetProWoche must be at least as long as
    // geplantPT.
    for (std::size_t i = 0; i < t.geplantPT.size(); ++i)
        z.wochen.push_back(AuslastungsZelle::fest(t.geplantPT[i], t.kapazitaetProWoche[i], 0.16,
                                                  Auslastungsregel::teamHilfe(t.geplantPT[i], t.kapazitaetProWoche[i])));
    z.kapazitaet = t.kapazitaetProWoche.empty() ? QStringLiteral("—") : ZahlText::fest(t.kapazitaetProWoche[0], 0);
    return z;
}

RasterZeile personZeile(const AuslastungsZeile& a)
{
    RasterZeile z;
    z.art = RasterZeile::Art::person;
    z.id = a.person.id;
    z.name = a.person.name;
    for (std::size_t i = 0; i < a.geplantPT.size(); ++i)
        z.wochen.push_back(AuslastungsZelle::person(a.geplantPT[i], a.kapazitaetProWoche[i], a.verfuegbarAnteil[i]));
    // The nominal capacity, not the net one of any week.
    z.kapazitaet = ZahlText::personentage(a.person.kapazitaetPT.value_or(5.0));
    return z;
}

// The internal rows of a roll-up row: its team's members; the row of the
// persons without a team lists them; a row for an unknown team id lists the
// members of that id (the roll-up puts those rows first, in order of appearance).
std::vector<std::vector<const AuslastungsZeile*>> gruppen(const SteuerungsStand& stand)
{
    // Each unknown id appears once, in order of first appearance: persons with X, Y, X give [X,
    // Y].
    std::vector<QUuid> unbekannt;
    const auto& zeilen = stand.auslastung.zeilen;
    QSet<QUuid> bekannt;
    for (const TeamAuslastungsZeile& t : stand.teamZeilen)
        if (t.team)
            bekannt.insert(t.team->id);
    for (const AuslastungsZeile& a : zeilen)
        if (a.person.typ == Person::Typ::intern && a.person.teamId && !bekannt.contains(*a.person.teamId)
            && std::ranges::find(unbekannt, *a.person.teamId) == unbekannt.end())
            unbekannt.push_back(*a.person.teamId);

    // The pointers refer into stand.auslastung.zeilen, so the result must not outlive stand.
    std::vector<std::vector<const AuslastungsZeile*>> out;
    std::size_t naechsteUnbekannte = 0;
    // With the rows [A, no team, no team] and one unknown id X, the second row takes X and the
    // third the persons without a team.
    for (const TeamAuslastungsZeile& t : stand.teamZeilen) {
        std::optional<QUuid> teamId; // none: the persons without a team
        if (t.team)
            teamId = t.team->id;
        else if (naechsteUnbekannte < unbekannt.size())
            teamId = unbekannt[naechsteUnbekannte++];
        std::vector<const AuslastungsZeile*> mitglieder;
        // An empty optional equals only another empty one, so a row left without an id collects
        // the persons whose teamId is unset.
        for (const AuslastungsZeile& a : zeilen)
            if (a.person.typ == Person::Typ::intern && a.person.teamId == teamId)
                mitglieder.push_back(&a);
        out.push_back(std::move(mitglieder));
    }
    return out;
}

} // namespace

QString kwLabel(const Date& wochenStart)
{
    // Monday, 30 December 2024 gives "KW 1", as its ISO week already belongs to 2025.
    return QCoreApplication::translate("kx::Raster", "KW %1").arg(wochenStart.toDateTime().date().weekNumber());
}

std::vector<RasterZeile> matrix(const SteuerungsStand& stand, int anzahlTeams, const QSet<QUuid>& expandiert)
{
    std::vector<RasterZeile> out;
    const auto mitglieder = gruppen(stand);
    for (std::size_t i = 0; i < stand.teamZeilen.size(); ++i) {
        out.push_back(teamZeile(stand.teamZeilen[i], anzahlTeams, expandiert));
        // Tests the team row just pushed, before person rows follow it.
        if (out.back().offen)
            for (const AuslastungsZeile* a : mitglieder[i])
                out.push_back(personZeile(*a));
    }
    return out;
}

std::vector<RasterZeile> agenten(const SteuerungsStand& stand)
{
    std::vector<RasterZeile> out;
    for (const AuslastungsZeile& a : stand.auslastung.zeilen) {
        if (a.person.typ != Person::Typ::kiAgent)
            continue;
        RasterZeile z;
        z.art = RasterZeile::Art::agent;
        z.id = a.person.id;
        z.name = a.person.name;
        for (std::size_t i = 0; i < a.geplantPT.size(); ++i)
            z.wochen.push_back(AuslastungsZelle::fest(a.geplantPT[i], a.kapazitaetProWoche[i], 0.1,
                                                      Auslastungsregel::zellenHilfe(a.geplantPT[i], a.kapazitaetProWoche[i], 1.0)));
        // An agent without a budget shows a dash.
        z.kapazitaet = a.person.budgetProWoche ? ZahlText::kurz(*a.person.budgetProWoche) : QStringLiteral("—");
        out.push_back(std::move(z));
    }
    return out;
}

} // namespace kx::Raster
