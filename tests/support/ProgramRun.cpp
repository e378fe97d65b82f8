#include "support/ProgramRun.h"

#include <QProcess>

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
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(programPath(), arguments);
    ProgramResult result;
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace kx::test
