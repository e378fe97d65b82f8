/*
 * Answers what the planning asks about a task: how much effort remains, as number or text, and who
 * does the work. personNamen supplies the names for ids of pool persons and participants alike.
 */
#include "planning/Aufwand.h"

#include "base/ZahlText.h"

#include <algorithm>

namespace kx {

std::optional<double> Aufwand::restaufwandPT(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    return aufgabe.effektiverRestaufwandPT(projekt.effektiveStundenProTag());
}

QString Aufwand::restText(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    const std::optional<double> rest = restaufwandPT(aufgabe, projekt);
    // An unknown effort and one of zero both give an empty text.
    return rest && *rest > 0 ? ZahlText::personentage(*rest) : QString();
}

std::optional<QUuid> Aufwand::personId(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    // The assignee goes before the responsible person.
    const std::optional<QUuid> id = aufgabe.zugewiesenId ? aufgabe.zugewiesenId : aufgabe.verantwortlichId;
    if (!id)
        return std::nullopt;
    // The id may belong to a participant; if that participant is linked to a pool person, the pool
    // id is returned, otherwise the id as it stands.
    const auto b = std::ranges::find(projekt.beteiligte, *id, &Beteiligter::id);
    if (b != projekt.beteiligte.end() && b->personId)
        return b->personId;
    return id;
}

QHash<QUuid, QString> Aufwand::personNamen(const std::vector<const Project*>& projekte, const std::vector<Person>& personen)
{
    QHash<QUuid, QString> namen;
    // The first name entered for an id stays, so pool names take precedence over participant
    // names.
    for (const Person& person : personen)
        if (!namen.contains(person.id))
            namen.insert(person.id, person.name);
    for (const Project* p : projekte)
        for (const Beteiligter& b : p->beteiligte)
            if (!namen.contains(b.id))
                namen.insert(b.id, b.name);
    return namen;
}

} // namespace kx
