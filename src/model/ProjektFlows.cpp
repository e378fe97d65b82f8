/*
 * Edits a project's rules and run history in place, finding a single rule by its id.
 */
#include "model/ProjektFlows.h"

#include <algorithm>

namespace kx::ProjektFlows {

bool verlaufVoranstellen(Project& projekt, std::vector<FlowLauf> neu, std::size_t hoechstens)
{
    // Without new entries the stored history is not shortened either, even if it is longer than
    // the limit.
    if (neu.empty())
        return false;
    neu.insert(neu.end(), projekt.flowLaeufe.begin(), projekt.flowLaeufe.end());
    // Two new and five stored entries with a limit of 6 make seven; the last stored one drops out.
    if (neu.size() > hoechstens)
        neu.resize(hoechstens);
    projekt.flowLaeufe = std::move(neu);
    return true;
}

bool ersetzen(Project& projekt, std::vector<Flow> flows)
{
    projekt.flows = std::move(flows);
    return true;
}

bool hinzufuegen(Project& projekt, Flow flow)
{
    projekt.flows.push_back(std::move(flow));
    return true;
}

bool aktivSetzen(Project& projekt, const QUuid& flowId, bool aktiv)
{
    const auto it = std::find_if(projekt.flows.begin(), projekt.flows.end(), [&](const Flow& f) { return f.id == flowId; });
    if (it == projekt.flows.end())
        return false;
    it->aktiv = aktiv;
    return true;
}

bool entfernen(Project& projekt, const QUuid& flowId)
{
    // Removes each rule with this id, should it occur twice.
    return std::erase_if(projekt.flows, [&](const Flow& f) { return f.id == flowId; }) > 0;
}

} // namespace kx::ProjektFlows
