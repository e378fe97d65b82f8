#pragma once

#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"

#include <QString>

#include <iosfwd>
#include <vector>

namespace kx {

// "--pooltest <Projekt|sample>": prints the gate lights, skill bottlenecks
// and the ready work pool of one project, then checks the skill-coverage
// count on samples of its own; only those checks decide the exit code.
namespace PoolDiagnostic {

struct Sample {
    Project projekt;
    std::vector<Person> personen;
    std::vector<Skill> skills;
};

// A two-gate project with one staffed person and one skill, dated from now:
// A and D are ready, B waits for A, C lies in the locked second phase.
Sample sample();

// The report and the checks; returns the exit code.
int run(const QString& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const QString& projektName);

} // namespace PoolDiagnostic
} // namespace kx
