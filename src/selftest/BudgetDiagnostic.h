#pragma once

#include "model/Person.h"
#include "model/Project.h"

#include <QString>

#include <iosfwd>
#include <utility>
#include <vector>

namespace kx {

// "--budgettest <Projekt|sample|sample-agil>": prints the budget roll-ups of
// one project as the budget tab computes them: the project, its gates, its
// sprints with their velocities and its budgeted milestones. A report: it
// checks nothing and ends with 0, or with 1 for a missing project.
namespace BudgetDiagnostic {

// A stage-gate project with two gates, three tasks and two pool persons.
std::pair<Project, std::vector<Person>> sample();
// A scrum project in story points with two sprints; no persons.
std::pair<Project, std::vector<Person>> sampleAgil();

int run(const QString& projektName, std::ostream& out);
[[noreturn]] void runAndExit(const QString& projektName);

} // namespace BudgetDiagnostic
} // namespace kx
