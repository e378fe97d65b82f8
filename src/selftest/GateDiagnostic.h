#pragma once

#include "model/Project.h"

#include <QString>

#include <iosfwd>
#include <optional>

namespace kx {

// "--gatetest [Projekt]": checks the blocker rules of the gate check on a
// built-in sample, prints the sample's findings and, with a name, the gate
// states of every stored project whose name contains it. Only the sample's
// checks decide the exit code. Changes no stored data.
namespace GateDiagnostic {

struct Sample {
    Project projekt;
    ProjektGate gate; // the gate the project holds
};

// One gate with two criteria; an accepted task, a task awaiting acceptance
// and a planned topic assigned to it.
Sample sample();

// The report and the checks; returns the exit code.
int run(const std::optional<QString>& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const std::optional<QString>& projektName);

} // namespace GateDiagnostic
} // namespace kx
