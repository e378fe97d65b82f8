#pragma once

#include <QString>

#include <iosfwd>

namespace kx {

// "--mixtest <dir>": mixes the tracks of a meeting folder into its audio.wav
// with the track mixer and reports the peaks.
namespace MixDiagnostic {

// Writes the report; returns the exit code (0 mixed, 1 failed).
int run(std::ostream& out, const QString& dir);
[[noreturn]] void runAndExit(const QString& dir);

} // namespace MixDiagnostic
} // namespace kx
