#pragma once

#include <QString>

#include <iosfwd>

namespace kx {

// "--dublettentest <Projektname>": prints the duplicate participant pairs of
// a stored project. Reads projects.json itself and changes nothing.
namespace DublettenDiagnostic {

// The report for the first stored project whose name contains projektName;
// returns the exit code (1 when there is none).
int run(const QString& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const QString& projektName);

} // namespace DublettenDiagnostic
} // namespace kx
