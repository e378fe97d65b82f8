#pragma once

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QString>

#include <iosfwd>
#include <optional>
#include <vector>

namespace kx {

// "--berichttest [Projekt]": checks the status report on a built-in sample
// with a fixed reference date (determinism, nothing internal in the external
// version, correct counts, no empty list lines) and on three probe projects
// (review tasks, empty risk register, tasks without due dates). Then prints
// the sample's internal report and, with a name, the report of every stored
// project whose name contains it. Only the checks decide the exit code.
namespace BerichtDiagnostic {

struct Muster {
    Project projekt;
    std::vector<Person> personen;
};

// 2026-05-28 20:26:40 UTC: the sample's reference date.
Date stichtag();

// Two gates, five entries (one of them a topic, one untitled) and two
// risks (one untitled), dated around the reference date.
Muster muster();

// The checks and the report; returns the exit code.
int run(const std::optional<QString>& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const std::optional<QString>& projektName);

} // namespace BerichtDiagnostic
} // namespace kx
