#pragma once

#include <iosfwd>

namespace kx {

// "--ressourcentest": checks the resource side of the planning computations
// on built-in samples (public holidays of two federal states, net weekly
// capacity after a vacation and a part-time week, the roll-up into a team)
// and the three resource exports. Reads no data file, writes nothing.
namespace RessourcenDiagnostic {

int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace RessourcenDiagnostic
} // namespace kx
