#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// "--deadlinetest <session id>": asks the configured LLM for the due days of
// a stored meeting's to-dos that have none and prints them. Nothing is stored.
namespace DeadlineDiagnostic {

// The run's lines; the exit code: 0 once an answer came, else 1.
QCoro::Task<int> lauf(std::ostream& out, QString sessionId);

// Runs with the first argument as the session id and ends the process.
QCoro::Task<> runAndExit(QStringList args);

} // namespace DeadlineDiagnostic
} // namespace kx
