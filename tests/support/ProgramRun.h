#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kx::test {

// Result of running the built kontorix program as a child process.
struct ProgramResult {
    int exitCode = -1;
    bool finished = false; // false on timeout or crash
    bool timedOut = false; // killed after timeoutMs
    QString out;
    QString err;
};

// Runs the built program with the given arguments and environment
// (normally TestEnvironment::processEnvironment()), waiting at most timeoutMs,
// in workingDir when one is given.
ProgramResult runProgram(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs = 30000,
                         const QString& workingDir = QString());

// The same for any program (a test's helper process), in the test's own
// environment unless one is given.
ProgramResult runExecutable(const QString& path, const QStringList& arguments,
                            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                            int timeoutMs = 30000, const QString& workingDir = QString());

// Like runProgram, but the calling thread's event loop keeps turning while
// the program runs, so that loopback servers made on this thread answer it.
ProgramResult runProgramServing(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs = 30000);

// Path of the built program.
QString programPath();

} // namespace kx::test
