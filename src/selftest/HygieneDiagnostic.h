#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace kx {

// "--hygienetest <part of a project name>": lists the suggestions the AI
// backlog check would file for a stored project. Nothing is stored.
namespace HygieneDiagnostic {

// The report; returns the exit code.
QCoro::Task<int> lauf(std::ostream& out, QString projektName);
QCoro::Task<> runAndExit(QStringList args);

} // namespace HygieneDiagnostic

} // namespace kx
