/*
 * Runs this same executable again as a child, waits for it and picks result lines out of its
 * standard output.
 */
#include "support/Kindprozess.h"

#include <QCoreApplication>
#include <QProcess>

namespace kx::bench {

QList<QByteArray> frischerProzess(const QStringList& argumente)
{
    QProcess kind;
    QStringList vor = qEnvironmentVariable("KX_BENCH_KIND_VOR").split(u' ', Qt::SkipEmptyParts);
    vor.append(QCoreApplication::applicationFilePath());
    // With "perf record" set, perf becomes the program and "record", this executable and the
    // arguments follow. Without it, the executable itself is taken.
    kind.setProgram(vor.takeFirst());
    kind.setArguments(vor + argumente);
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start();
    if (!kind.waitForFinished(600000) || kind.exitStatus() != QProcess::NormalExit || kind.exitCode() != 0)
        qFatal("Der Messprozess %s endete nicht wie erwartet.", qPrintable(argumente.value(0)));
    return kind.readAllStandardOutput().split('\n');
}

QByteArray kindZeile(const QList<QByteArray>& zeilen, const QByteArray& wort)
{
    // The added space keeps "cpu" from matching a line that starts with "cpuMs".
    for (const QByteArray& z : zeilen)
        if (z.startsWith(wort + ' '))
            return z.mid(wort.size() + 1);
    qFatal("Dem Messprozess fehlt die Zeile %s.", wort.constData());
}

} // namespace kx::bench
