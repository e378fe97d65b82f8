#pragma once

#include "base/Date.h"

#include <iosfwd>

namespace kx {

// "--zeittest": runs the time-segment arithmetic, the booking operations and
// the account person link on fixed cases around one reference date, built
// in memory; reads and writes no file.
namespace ZeitDiagnostic {

// 29 July 2026, 22:00 local time, computed afresh in the current zone.
Date stichtag();

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace ZeitDiagnostic
} // namespace kx
