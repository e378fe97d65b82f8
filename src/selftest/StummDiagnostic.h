#pragma once

#include <iosfwd>

namespace kx {

// "--stummtest": the mute and pause books of the microphone track with
// invented clock times, the frame rule, and real silence written into and
// read back from a temporary audio file. Needs no device and no stored data.
namespace StummDiagnostic {

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace StummDiagnostic
} // namespace kx
