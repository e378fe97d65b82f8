#pragma once

#include "model/Project.h"
#include "model/Skill.h"

#include <QString>

#include <iosfwd>
#include <utility>
#include <vector>

namespace kx {

// "--bewertungtest <Projekt|sample>": prints the estimate-against-actual
// figures of a project, the benchmark by category and skill and the figures
// by person and category. A report: it checks nothing and ends with 0, or
// with 1 for a missing project.
namespace BewertungDiagnostic {

// One project with three accepted tasks and one in progress, and the one
// skill "Backend".
std::pair<std::vector<Project>, std::vector<Skill>> sample();

int run(const QString& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const QString& projektName);

} // namespace BewertungDiagnostic
} // namespace kx
