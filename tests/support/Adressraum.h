#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>

#include <pthread.h>
#include <sys/resource.h>

namespace kx::test {

// A figure of the process's own from /proc/self/status ("VmSize:",
// "VmRSS:", ...), in bytes; -1 when the system does not say.
inline qint64 statusBytes(const char* zeile)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype laenge = qsizetype(qstrlen(zeile));
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith(zeile))
            return z.mid(laenge).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The address space the process holds now, in bytes; -1 when the system does not say.
// Helpers that limit their own address space leave a margin beyond it.
inline qint64 adressraum()
{
    return statusBytes("VmSize:");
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

// Threads made from here on get a stack of this size; one beyond the
// address space left is refused by the system, as under a tight limit.
inline bool stapelSetzen(std::size_t bytes)
{
    pthread_attr_t eigenschaften;
    const bool gesetzt = ::pthread_attr_init(&eigenschaften) == 0 && ::pthread_attr_setstacksize(&eigenschaften, bytes) == 0
        && ::pthread_setattr_default_np(&eigenschaften) == 0;
    ::pthread_attr_destroy(&eigenschaften);
    return gesetzt;
}

} // namespace kx::test
