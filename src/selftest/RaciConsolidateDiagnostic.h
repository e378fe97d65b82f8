#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// "--racitest <project name>": the LLM's RACI consolidation of a stored
// project, printed as it came back and never applied.
namespace RaciConsolidateDiagnostic {

// The report; returns the exit code.
QCoro::Task<int> lauf(std::ostream& out, QString projektName);
QCoro::Task<> runAndExit(QStringList args);

} // namespace RaciConsolidateDiagnostic

} // namespace kx
