#pragma once

// What the process's memory map says about the mapping that holds an
// address: for the helpers of the heap tests, which allocate on a thread
// and report what the kernel sees.

#include "support/Adressraum.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace kx::test {

// The sanitizer brings its own allocator, which glibc's settings and heaps
// do not reach. GCC names it with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool glibcsAllokator = false;
#elif defined(__has_feature)
inline constexpr bool glibcsAllokator = !__has_feature(address_sanitizer);
#else
inline constexpr bool glibcsAllokator = true;
#endif

namespace heapKarte {

// The bounds of a mapping line ("from-to perms ..."); false for other lines.
inline bool bereich(const QByteArray& zeile, quintptr& from, quintptr& to)
{
    const QList<QByteArray> teile = zeile.split(' ').value(0).split('-');
    bool okFrom = false;
    bool okTo = false;
    from = teile.value(0).toULongLong(&okFrom, 16);
    to = teile.value(1).toULongLong(&okTo, 16);
    return teile.size() == 2 && okFrom && okTo;
}

} // namespace heapKarte

// The process's resident memory (VmRSS) in kB; -1 when it cannot be read.
inline long residentKb()
{
    const qint64 bytes = statusBytes("VmRSS:");
    return bytes < 0 ? -1 : long(bytes / 1024);
}

// Whether the mapping that holds address is marked for huge pages ("hg").
inline bool markedForHugePages(const void* address)
{
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const auto wanted = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        quintptr from = 0;
        quintptr to = 0;
        if (heapKarte::bereich(line, from, to)) {
            inside = from <= wanted && wanted < to;
            continue;
        }
        if (inside && line.startsWith("VmFlags:"))
            return (line + ' ').contains(" hg ");
    }
    return false;
}

} // namespace kx::test
