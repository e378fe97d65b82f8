#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// "--namefixtest <session id>": asks the configured LLM for corrections of
// misheard names in a stored meeting and counts, on a fresh copy for each,
// how many places every correction would change. Nothing is stored.
namespace NameFixDiagnostic {

// The run's lines; the exit code: 0 once an answer came, else 1.
QCoro::Task<int> lauf(std::ostream& out, QString sessionId);

// Runs with the first argument as the session id and ends the process.
QCoro::Task<> runAndExit(QStringList args);

} // namespace NameFixDiagnostic
} // namespace kx
