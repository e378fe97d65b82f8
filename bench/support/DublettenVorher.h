#pragma once

#include "model/Project.h"

#include <vector>

namespace kx::bench {

// Project::beteiligteDubletten() before it was made fast, kept as the baseline.
std::vector<Project::BeteiligtenDublette> beteiligteDublettenVorher(const Project& projekt);

} // namespace kx::bench
