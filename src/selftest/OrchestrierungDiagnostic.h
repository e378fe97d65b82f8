#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// "--orchtest <project name>": the LLM's staffing orchestration of a stored
// project's work pool, printed as it came back and never applied.
namespace OrchestrierungDiagnostic {

// The report; returns the exit code.
QCoro::Task<int> lauf(std::ostream& out, QString projektName);
QCoro::Task<> runAndExit(QStringList args);

} // namespace OrchestrierungDiagnostic

} // namespace kx
