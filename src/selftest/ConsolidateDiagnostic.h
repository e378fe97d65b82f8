#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// "--consolidatetest <part of a project name>": runs the board consolidation
// of the LLM on a stored project, applies the answer to a copy and checks
// that no open task got lost. Nothing is stored.
namespace ConsolidateDiagnostic {

// The report; returns the exit code.
QCoro::Task<int> lauf(std::ostream& out, QString projektName);
QCoro::Task<> runAndExit(QStringList args);

} // namespace ConsolidateDiagnostic

} // namespace kx
