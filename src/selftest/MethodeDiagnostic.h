#pragma once

#include <iosfwd>

namespace kx {

// "--methodetest": prints the matrix of project methods and the planning
// features they switch on (sprints, creating gates, showing gates, WIP
// limits), checks it, checks that existing gates stay visible after a change
// of method, and that every method has its own label and a symbol. Only the
// failures are listed; exit code 0 or 1.
namespace MethodeDiagnostic {

int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace MethodeDiagnostic
} // namespace kx
