#pragma once

#include <QStringList>

#include <iosfwd>

namespace kx {

struct Project;

// "--namenstest": pins down how a free-text name field names participants,
// that the responsible persons of a task follow the same rule, and the
// looser rule by which a task title counts as known. Builds its projects in
// memory and reads no stored data.
namespace NamenDiagnostic {

// The project "namen" with one participant per name, in list order.
Project projektMit(const QStringList& namen);

// Writes the report; returns the exit code.
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace NamenDiagnostic
} // namespace kx
