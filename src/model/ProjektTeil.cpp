/*
 * Gives access to single parts of a project, so that a change or a check need not touch the rest.
 * The views for the head and for a firm hold references and pointers into the project rather than
 * copies: writing through them changes the project, and they must not outlive it. The
 * schreibFehler functions find their part and pass it to the general check.
 */
#include "model/ProjektTeil.h"

namespace kx {

Kopfdaten Kopfdaten::von(Project& p)
{
    // Binds each member to the project's field. Designated initialisers must follow the order of
    // declaration, so a new field goes in the same place here and in the struct.
    return {.name = p.name,
            .notes = p.notes,
            .systemwissen = p.systemwissen,
            .governance = p.governance,
            .kuerzel = p.kuerzel,
            .gruppe = p.gruppe,
            .planungAktiv = p.planungAktiv,
            .methode = p.methode,
            .schaetzEinheit = p.schaetzEinheit,
            .ptProStoryPoint = p.ptProStoryPoint,
            .budgetPT = p.budgetPT,
            .standardTagessatz = p.standardTagessatz,
            .stundenProTag = p.stundenProTag,
            .eskalationsSchwelle = p.eskalationsSchwelle};
}

void toJson(JsonWriter& w, const Kopfdaten& k)
{
    JsonObjectWriter o(w);
    o.write("name", k.name);
    o.write("notes", k.notes);
    o.write("systemwissen", k.systemwissen);
    o.write("governance", k.governance);
    o.write("kuerzel", k.kuerzel);
    o.write("gruppe", k.gruppe);
    o.write("planungAktiv", k.planungAktiv);
    o.write("methode", k.methode);
    o.write("schaetzEinheit", k.schaetzEinheit);
    o.writeIfPresent("ptProStoryPoint", k.ptProStoryPoint);
    o.writeIfPresent("budgetPT", k.budgetPT);
    o.writeIfPresent("standardTagessatz", k.standardTagessatz);
    o.writeIfPresent("stundenProTag", k.stundenProTag);
    o.write("eskalationsSchwelle", k.eskalationsSchwelle);
}

namespace ProjektTeil {

std::optional<QString> Aufgabe::schreibFehler(const Project& p) const
{
    const ProjektAufgabe* a = p.aufgabeMitId(id);
    // No value means either that the task can be written or that it is gone; callers who need to
    // tell these apart ask in().
    return a ? kx::schreibFehler(*a) : std::nullopt;
}

std::optional<QString> Kopf::schreibFehler(const Project& p) const
{
    // The view is only read here; it holds references, so it is made over
    // the project without its const.
    return kx::schreibFehler(Kopfdaten::von(const_cast<Project&>(p)));
}

std::optional<Firmendaten> Firma::in(Project& p) const
{
    const auto f = std::ranges::find(p.firmen, id, &ProjektFirma::id);
    if (f == p.firmen.end())
        return std::nullopt;
    // Both the firm and the people are the project's own entries. Adding to or removing from
    // either list can leave this view dangling, so it is fetched anew for each change.
    Firmendaten daten{.firma = *f, .leute = {}};
    for (kx::Beteiligter& b : p.beteiligte)
        if (b.firmaId == id)
            daten.leute.push_back(&b);
    return daten;
}

const ProjektFirma* Firma::in(const Project& p) const
{
    const auto f = std::ranges::find(p.firmen, id, &ProjektFirma::id);
    return f == p.firmen.end() ? nullptr : &*f;
}

std::optional<QString> Firma::schreibFehler(const Project& p) const
{
    const ProjektFirma* f = in(p);
    if (!f)
        return std::nullopt;
    // The firm comes first, then its people in project order, and the first error ends the search.
    // The people are included because renaming a firm rewrites their organisation too.
    if (auto fehler = kx::schreibFehler(*f))
        return fehler;
    for (const kx::Beteiligter& b : p.beteiligte)
        if (b.firmaId == id)
            if (auto fehler = kx::schreibFehler(b))
                return fehler;
    return std::nullopt;
}

} // namespace ProjektTeil

} // namespace kx
