#pragma once

#include <iosfwd>

namespace kx {

// "--stammdatentest": the known-people block of the meeting prompts carries
// real master data only, each person once and capped; a meeting's topic
// history survives JSON and shows in the Markdown minutes. Builds all data
// in memory and reads no stored data.
namespace StammdatenDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace StammdatenDiagnostic
} // namespace kx
