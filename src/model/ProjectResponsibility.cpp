/*
 * Works out who is responsible for a task, which participants stand for a person, whether a task
 * belongs to that person, and which billing types the project offers. Links by id take precedence
 * over names in text: a name counts only where no link settles the question. The participants are
 * returned as copies.
 */
#include "model/Project.h"

#include "model/TextMatch.h"

#include <algorithm>

namespace kx {

namespace {

// The result points into the passed list and is valid only as long as that list is unchanged.
const Beteiligter* findBeteiligter(const std::vector<Beteiligter>& beteiligte, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    const auto it = std::ranges::find(beteiligte, *id, &Beteiligter::id);
    return it == beteiligte.end() ? nullptr : &*it;
}

bool enthaelt(const std::vector<Beteiligter>& beteiligte, const std::optional<QUuid>& id)
{
    return findBeteiligter(beteiligte, id) != nullptr;
}

} // namespace

std::vector<Beteiligter> Project::zustaendige(const ProjektAufgabe& aufgabe) const
{
    // A dangling id falls through to the next link, and then to the text.
    for (const auto& id : {aufgabe.zugewiesenId, aufgabe.verantwortlichId})
        if (const Beteiligter* b = findBeteiligter(beteiligte, id))
            return {*b};
    // The text may name several participants or none, so the result can have any length, unlike
    // the single one found by a link.
    return beteiligteGenanntIn(aufgabe.verantwortlich);
}

std::vector<Beteiligter> Project::beteiligteFuer(const Person& person) const
{
    std::vector<Beteiligter> result;
    for (const Beteiligter& b : beteiligte) {
        const bool verknuepft = b.personId == person.id;
        // A participant linked to someone else is not matched by name, even if the names are the
        // same.
        const bool gleichnamig = !b.personId && TextMatch::gleich(person.name, b.name);
        if (verknuepft || gleichnamig)
            result.push_back(b);
    }
    return result;
}

bool Project::gehoert(const ProjektAufgabe& aufgabe, const Person& zu) const
{
    const std::vector<Beteiligter> eigene = beteiligteFuer(zu);
    if (enthaelt(eigene, aufgabe.zugewiesenId) || enthaelt(eigene, aufgabe.verantwortlichId))
        return true;
    // A set link that names someone else decides against the text.
    if (aufgabe.zugewiesenId || aufgabe.verantwortlichId)
        return false;
    return TextMatch::nennt(aufgabe.verantwortlich, zu.name);
}

std::vector<Abrechnungsart> Project::abrechnungsarten(const std::vector<Abrechnungsart>& aus) const
{
    std::vector<Abrechnungsart> aktive;
    std::ranges::copy_if(aus, std::back_inserter(aktive), [](const Abrechnungsart& a) { return !a.stillgelegt; });
    // A project without a selection offers every active type. With one, the order of the selection
    // counts and retired types drop out; if all selected ones are retired, the result is empty.
    if (abrechnungsartIds.empty())
        return aktive;
    std::vector<Abrechnungsart> result;
    for (const QUuid& id : abrechnungsartIds)
        if (const auto it = std::ranges::find(aktive, id, &Abrechnungsart::id); it != aktive.end())
            result.push_back(*it);
    return result;
}

} // namespace kx
