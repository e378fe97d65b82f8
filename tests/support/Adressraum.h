#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace kx::test
