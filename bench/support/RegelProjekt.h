#pragma once

#include "model/Person.h"
#include "model/Project.h"

#include <vector>

namespace kx::bench {

// The large project the rule engine is measured on: 2 000 tasks, 200
// participants (every second one external), 10 000 feedback entries, 40
// gates, the five standard rules plus a ratio rule, and a full history of
// the 200 newest entries; the same data on every call.
struct RegelProjekt {
    static constexpr int aufgabenAnzahl = 2000;
    static constexpr int beteiligteAnzahl = 200;
    static constexpr int rueckmeldungenAnzahl = 10000;
    static constexpr int gateAnzahl = 40;
    static constexpr int historie = 200;

    Project projekt;
    std::vector<Person> personen;
    Date heute;
};

RegelProjekt regelProjekt();

} // namespace kx::bench
