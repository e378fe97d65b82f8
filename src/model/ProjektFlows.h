#pragma once

#include "model/Project.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace kx {

// The edits of a project's rules and their history. Each answers whether it
// changed the project.
namespace ProjektFlows {

// Puts new history entries in front of the stored ones and keeps at most `hoechstens`.
bool verlaufVoranstellen(Project& projekt, std::vector<FlowLauf> neu, std::size_t hoechstens);
// The rules in place of the project's rules; the history stays.
bool ersetzen(Project& projekt, std::vector<Flow> flows);
bool hinzufuegen(Project& projekt, Flow flow);
// Switches a rule on or off; false when it is gone.
bool aktivSetzen(Project& projekt, const QUuid& flowId, bool aktiv);
// Removes a rule; its history entries stay.
bool entfernen(Project& projekt, const QUuid& flowId);

} // namespace ProjektFlows
} // namespace kx
