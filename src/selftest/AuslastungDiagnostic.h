#pragma once

#include <iosfwd>

namespace kx {

// "--auslastungtest": prints the weekly utilisation matrix of the stored
// planning projects and the people pool, then the silence of their external
// participants. A printout for comparison with the steering view; it checks
// nothing and always ends with 0.
namespace AuslastungDiagnostic {

int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace AuslastungDiagnostic
} // namespace kx
