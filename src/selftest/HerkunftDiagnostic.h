#pragma once

#include <iosfwd>

namespace kx {

// "--herkunfttest": the evidence of an AI suggestion (its quote and the
// meeting it was said in) must survive acceptance into a task, a save and
// reload of the project, both answer forms of the project evaluation and the
// merge that turns its steps into suggestions. Works on projects built in
// memory; reads and writes no file and calls no LLM.
namespace HerkunftDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace HerkunftDiagnostic
} // namespace kx
