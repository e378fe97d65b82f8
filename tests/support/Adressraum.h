#pragma once

#include "support/WeicheGrenze.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <functional>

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
// limit stays, so that grenzeFrei(RLIMIT_AS) can lift it again.
[[nodiscard]] inline bool adressraumBegrenzen(qint64 mb)
{
    const qint64 jetzt = adressraum();
    return jetzt >= 0 && weichBegrenzen(RLIMIT_AS, rlim_t(jetzt + mb * 1024 * 1024));
}

// Threads made from here on get a stack of this size; one beyond the
// address space left is refused by the system, as under a tight limit.
[[nodiscard]] inline bool stapelSetzen(std::size_t bytes)
{
    pthread_attr_t eigenschaften;
    const bool gesetzt = ::pthread_attr_init(&eigenschaften) == 0 && ::pthread_attr_setstacksize(&eigenschaften, bytes) == 0
        && ::pthread_setattr_default_np(&eigenschaften) == 0;
    ::pthread_attr_destroy(&eigenschaften);
    return gesetzt;
}

// New threads get a stack beyond any address space: the system refuses them.
[[nodiscard]] inline bool faedenVerweigern()
{
    return stapelSetzen(std::size_t(1) << 47);
}

// New threads get the usual stack again.
[[nodiscard]] inline bool faedenGeben()
{
    return stapelSetzen(std::size_t(8) << 20);
}

// Tries once while the system refuses new threads ("ohne") and once they
// are given again ("danach"); false where either could not be set.
[[nodiscard]] inline bool ohneFadenUndDanach(const std::function<void(const char* wann)>& versuch)
{
    if (!faedenVerweigern())
        return false;
    versuch("ohne");
    if (!faedenGeben())
        return false;
    versuch("danach");
    return true;
}

} // namespace kx::test
