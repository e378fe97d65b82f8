#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

namespace kx::test {

// The address space the process holds now, in bytes; -1 when the system does not say.
// Helpers that limit their own address space leave a margin beyond it.
inline qint64 adressraum()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("VmSize:"))
            return z.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Leaves mb MB of address space beyond what the process holds now; the hard
// limit stays, so that adressraumFrei() can lift it again.
inline bool adressraumBegrenzen(qint64 mb)
{
    struct rlimit wert {};
    const qint64 jetzt = adressraum();
    if (jetzt < 0 || ::getrlimit(RLIMIT_AS, &wert) != 0)
        return false;
    wert.rlim_cur = rlim_t(jetzt + mb * 1024 * 1024);
    return ::setrlimit(RLIMIT_AS, &wert) == 0;
}

inline bool adressraumFrei()
{
    struct rlimit wert {};
    if (::getrlimit(RLIMIT_AS, &wert) != 0)
        return false;
    wert.rlim_cur = wert.rlim_max;
    return ::setrlimit(RLIMIT_AS, &wert) == 0;
}

} // namespace kx::test
