#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <iosfwd>

namespace kx {

// What the live LLM self-test modes share: the plain form of an error and
// the ending of a run.
namespace LiveLLMLauf {

// The error value written out as such: an LLM error's case name with its
// payload in parentheses ("http(500)", "badJSON"); other errors their own text.
QString klartext(std::exception_ptr fehler);

// Flushes standard output, stops the LLM network thread and ends the
// process with the code. Every LLM mode ends here, never in a bare exit().
[[noreturn]] void beenden(int code);

using Body = std::function<QCoro::Task<int>(std::ostream&)>;
// Runs the body against standard output and ends the process with its exit code.
QCoro::Task<> runAndExit(Body body);

} // namespace LiveLLMLauf

} // namespace kx
