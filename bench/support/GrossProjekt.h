#pragma once

#include "model/Person.h"
#include "model/Project.h"

#include <vector>

namespace kx::bench {

// One project of 2 000 tasks, 40 gates, 200 milestones with ten dependants
// each and 8 000 bookings, with its pool of 60 persons (most with a day rate;
// four of five participants linked to a pool person). Always the same data.
struct GrossProjekt {
    Project projekt;
    std::vector<Person> personen;
};
GrossProjekt grossProjekt();

} // namespace kx::bench
