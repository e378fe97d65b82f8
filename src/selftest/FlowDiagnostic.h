#pragma once

#include <QString>

#include <iosfwd>

namespace kx {

// "--flowtest <Projekt>": lists the rules of the first stored project whose
// name contains the argument with the hits each produces today, and checks
// with probes of its own that the rule engine never lets a status-affecting
// action run directly, that the AI action waits for its start, that a
// completed gate hits with its id and that the debounce neither loses nor
// repeats entries. Changes no stored data.
namespace FlowDiagnostic {

// The report and the checks; returns the exit code.
int run(const QString& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const QString& projektName);

} // namespace FlowDiagnostic
} // namespace kx
