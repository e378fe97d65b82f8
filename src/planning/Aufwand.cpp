#include "planning/Aufwand.h"

#include <algorithm>

namespace kx {

double Aufwand::stundenProTag(const Project& projekt)
{
    const double h = projekt.stundenProTag.value_or(0.0);
    return h > 0.0 ? h : 8.0; // NaN fails the test as well
}

double Aufwand::ptProStoryPoint(const Project& projekt)
{
    const double f = projekt.ptProStoryPoint.value_or(0.0);
    return f > 0.0 ? f : 1.0;
}

std::optional<QUuid> Aufwand::personId(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    const std::optional<QUuid> id = aufgabe.zugewiesenId ? aufgabe.zugewiesenId : aufgabe.verantwortlichId;
    if (!id)
        return std::nullopt;
    const auto b = std::ranges::find(projekt.beteiligte, *id, &Beteiligter::id);
    if (b != projekt.beteiligte.end() && b->personId)
        return b->personId;
    return id;
}

} // namespace kx
