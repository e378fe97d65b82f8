#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <ctime>

#include <unistd.h>

namespace kx::test {

// Bounds on processor time are set for an optimised build; the address
// sanitizer makes every memory access several times dearer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double rechenzeitFaktor = 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr double rechenzeitFaktor = 4.0;
#else
inline constexpr double rechenzeitFaktor = 1.0;
#endif
#else
inline constexpr double rechenzeitFaktor = 1.0;
#endif

// Processor seconds since `seit`, so that a machine busy with other work does not count.
inline double rechenzeitSeit(std::clock_t seit)
{
    return double(std::clock() - seit) / CLOCKS_PER_SEC;
}

// Processor seconds the process's threads of that name have used so far,
// by the system's count (names are cut to 15 characters there): the work
// of one thread, without what other threads of the test do meanwhile.
inline double fadenRechenzeit(const QByteArray& name)
{
    const QString aufgaben = QStringLiteral("/proc/self/task");
    qint64 takte = 0;
    for (const QString& faden : QDir(aufgaben).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(aufgaben + u'/' + faden + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name.left(15))
            continue;
        QFile stat(aufgaben + u'/' + faden + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the name in parentheses: state is field 3, utime 14, stime 15.
        const QByteArray zeile = stat.readAll();
        const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
        takte += felder.value(11).toLongLong() + felder.value(12).toLongLong();
    }
    return double(takte) / double(::sysconf(_SC_CLK_TCK));
}

} // namespace kx::test
