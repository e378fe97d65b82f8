#pragma once

#include <iosfwd>

namespace kx {

// "--anbietertest": checks, without network and without the saved
// settings, which wire format a provider and model get, how the messages
// address is built, how a cut-off analysis answer is told from a complete
// or a non-JSON one, and which transfer errors earn a second attempt.
namespace AnbieterDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace AnbieterDiagnostic
} // namespace kx
