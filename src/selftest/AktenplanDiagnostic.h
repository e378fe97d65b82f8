#pragma once

#include <iosfwd>

namespace kx {

// "--aktenplantest": drives the file-plan operations on projects built in
// memory and checks codes, moves, deletion, filing, the default plan and
// the plan's way through JSON. Touches no file.
namespace AktenplanDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace AktenplanDiagnostic
} // namespace kx
