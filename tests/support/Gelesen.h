#pragma once

#include <QFile>
#include <QList>

namespace kx::test {

// Bytes read so far through read() and its kin, by the system's count
// ("rchar" of an io file in /proc), from disk or cache alike: what a step
// read, however slow the disk or busy the machine. -1 where the system does
// not count.
inline qint64 gelesenLaut(const QString& ioDatei)
{
    QFile io(ioDatei);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : io.readAll().split('\n'))
        if (zeile.startsWith("rchar:"))
            return zeile.mid(6).trimmed().toLongLong();
    return -1;
}

// By the whole process.
inline qint64 gelesenBytes()
{
    return gelesenLaut(QStringLiteral("/proc/self/io"));
}

// By the calling thread alone.
inline qint64 gelesenBytesDiesesFadens()
{
    return gelesenLaut(QStringLiteral("/proc/thread-self/io"));
}

} // namespace kx::test
