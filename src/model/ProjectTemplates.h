#pragma once

#include "model/RACIEintrag.h"

#include <vector>

namespace kx::ProjectTemplates {

// The standard RACI rows a project can take over, cells empty. Their ids are
// made once per program run, so two reads give the same rows.
const std::vector<RACIEintrag>& raci();

} // namespace kx::ProjectTemplates
