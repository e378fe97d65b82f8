#pragma once

#include <iosfwd>

namespace kx {

// "--jsontest": holds the lenient reading of LLM answers to a fixed set of
// answer shapes (fences, prose around the object, two objects, raw line
// breaks, braces in text, a German quotation closed by a straight quote, a
// cut-off answer) and checks that a type error is worded as a German reason.
// All inputs are built in.
namespace RohJSONDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace RohJSONDiagnostic
} // namespace kx
