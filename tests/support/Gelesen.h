#pragma once

#include <QFile>
#include <QList>

namespace kx::test {

// Bytes the process has read so far through read() and its kin, by the
// system's count ("rchar" of /proc/self/io), from disk or cache alike: what
// a step read, however slow the disk or busy the machine. -1 where the
// system does not count.
inline qint64 gelesenBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : io.readAll().split('\n'))
        if (zeile.startsWith("rchar:"))
            return zeile.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace kx::test
