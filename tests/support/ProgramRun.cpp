/*
 * Runs programs as child processes and gathers exit code, ending and output in one result. The
 * blocking way waits inside QProcess, and the serving way turns a local event loop so that objects
 * on the calling thread can still react. Both kill a child that outlasts its time and read the
 * output after its end.
 */
#include "support/ProgramRun.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace kx::test {

QString programPath()
{
#ifdef KX_PROGRAM_PATH
    return QStringLiteral(KX_PROGRAM_PATH);
#else
    return qEnvironmentVariable("KX_PROGRAM_PATH");
#endif
}

ProgramResult runProgram(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs,
                         const QString& workingDir)
{
    return runExecutable(programPath(), arguments, env, timeoutMs, workingDir);
}

ProgramResult runExecutable(const QString& path, const QStringList& arguments, const QProcessEnvironment& env,
                            int timeoutMs, const QString& workingDir)
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(path, arguments);
    ProgramResult result;
    // A program that does not start yields the default result: exit code -1, not finished and not
    // timed out.
    if (!process.waitForStarted(timeoutMs))
        return result;
    // The limit counts anew here, so with 30000 ms start and run together may take up to 60
    // seconds.
    const bool beendet = process.waitForFinished(timeoutMs);
    result.timedOut = !beendet;
    result.finished = beendet && process.exitStatus() == QProcess::NormalExit;
    // A crash gets here too; the process has then already ended and kill() has no effect.
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ProgramResult runProgramServing(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // A failed start emits no finished signal, so without this the loop would turn until the
    // timeout.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(programPath(), arguments);
    loop.exec();
    ProgramResult result;
    result.finished = ended && process.exitStatus() == QProcess::NormalExit;
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace kx::test
