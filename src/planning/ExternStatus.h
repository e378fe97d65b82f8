#pragma once

#include "planning/Arbeitspool.h"

namespace kx::Arbeitspool {

// An external participant (no pool link, a name) holding open tasks: how
// many are overdue and how long feedback on them has been missing.
struct ExternStatus {
    Beteiligter beteiligter;
    std::vector<ProjektAufgabe> gebuchteTasks; // stored order, never empty
    int ueberfaellig = 0;
    std::optional<int> stillSeitAT; // working days since the last feedback; none without any

    bool operator==(const ExternStatus&) const = default;
};

// The external participants with open tasks, longest silence first.
std::vector<ExternStatus> externe(const Project& projekt, const Date& heute);

} // namespace kx::Arbeitspool
