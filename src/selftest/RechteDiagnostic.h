#pragma once

#include <QStringList>

#include <iosfwd>

namespace kx {

// --rechtetest [ordner]: a developer's check of the source tree. Every unit
// that takes a structure decision about a project (releasing, adding or
// removing gates, starting a gate's closing, removing or merging
// participants, making, deleting or moving file-plan folders) must consult
// the right `darfStrukturAendern`. Default folder: "src".
namespace RechteDiagnostic {

// Writes the report; answers the exit code: 1 when the folder cannot be
// listed, a unit decides without consulting the right or fewer than four
// units were counted, 0 otherwise.
int run(std::ostream& out, const QStringList& args);

[[noreturn]] void runAndExit(const QStringList& args);

} // namespace RechteDiagnostic
} // namespace kx
