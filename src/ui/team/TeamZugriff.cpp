#include "ui/team/TeamZugriff.h"

#include "stores/ProjectStore.h"

#include <algorithm>

namespace kx {

const Project* TeamZugriff::current() const
{
    return projects.project(projectId);
}

void TeamZugriff::aendern(const std::function<void(Project&)>& aenderung) const
{
    projects.aendern(projectId, [&](Project& p) { aenderung(p); });
}

void TeamZugriff::aendernBeteiligter(const QUuid& id, const std::function<void(Beteiligter&)>& aenderung) const
{
    // A participant removed meanwhile is not brought back.
    projects.aendern(projectId, [&](Project& p) {
        const auto b = std::find_if(p.beteiligte.begin(), p.beteiligte.end(), [&](const Beteiligter& x) { return x.id == id; });
        if (b == p.beteiligte.end())
            return false;
        aenderung(*b);
        return true;
    });
}

} // namespace kx
