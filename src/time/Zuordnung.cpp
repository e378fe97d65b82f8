/*
 * Finds the pool person for a sync account, either by the stored user id or, as a suggestion, by
 * comparing names folded with TextMatch::kern. VorschlagIndex gives the same answers as
 * vorschlag() from a hash built once, and has to be rebuilt when the pool changes because it holds
 * copies.
 */
#include "time/Zuordnung.h"

#include "model/TextMatch.h"

#include <algorithm>

namespace kx::Zuordnung {

std::optional<Person> person(const std::optional<QString>& benutzerId, const std::vector<Person>& personen)
{
    if (!benutzerId || benutzerId->isEmpty())
        return std::nullopt;
    const auto it = std::find_if(personen.begin(), personen.end(),
                                 [&](const Person& p) { return p.benutzerId == *benutzerId; });
    if (it == personen.end())
        return std::nullopt;
    return *it;
}

std::optional<Person> vorschlag(const QString& name, const std::vector<Person>& personen)
{
    const QString gesucht = TextMatch::kern(name);
    // Nothing left after folding means nothing to compare; otherwise such a name would match any
    // unlinked person whose name also folds to nothing.
    if (gesucht.isEmpty())
        return std::nullopt;
    const auto it = std::find_if(personen.begin(), personen.end(), [&](const Person& p) {
        return !p.benutzerId && TextMatch::kern(p.name) == gesucht;
    });
    if (it == personen.end())
        return std::nullopt;
    return *it;
}

VorschlagIndex::VorschlagIndex(const std::vector<Person>& personen)
{
    for (const Person& p : personen) {
        if (p.benutzerId)
            continue;
        const QString k = TextMatch::kern(p.name);
        // The first person of a folded name stays, as find_if picks it in vorschlag(). Empty names
        // are left out, so looking one up finds nothing.
        if (!k.isEmpty() && !m_frei.contains(k))
            m_frei.insert(k, p);
    }
}

std::optional<Person> VorschlagIndex::vorschlag(const QString& name) const
{
    const auto it = m_frei.constFind(TextMatch::kern(name));
    if (it == m_frei.cend())
        return std::nullopt;
    return *it;
}

} // namespace kx::Zuordnung
