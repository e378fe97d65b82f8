#pragma once

#include <QString>

#include <iosfwd>

namespace kx {

// "--notiztest": the life of a note from private draft through release,
// corrected versions, suggestions drawn from it, a take-over and its
// withdrawal, the cap on versions and the move between the drafts and a
// project. Builds everything in memory and calls no LLM; the drafts live in
// a volatile store, and the real benutzer.json is only fingerprinted before
// and after to show it stayed untouched.
namespace NotizDiagnostic {

// Size and modification time of a file ("1234@1765432100.123"), "fehlt"
// when its attributes cannot be read.
QString kennung(const QString& pfad);

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace NotizDiagnostic
} // namespace kx
