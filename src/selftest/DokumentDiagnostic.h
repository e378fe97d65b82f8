#pragma once

#include <iosfwd>

namespace kx {

// "--dokumenttest": files generated documents into projects built in
// memory, checks them out, in and back, and checks the lock, the size cap
// and the way through JSON. The working copies go to a temporary data
// folder that is removed afterwards, never to the user's.
namespace DokumentDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace DokumentDiagnostic
} // namespace kx
