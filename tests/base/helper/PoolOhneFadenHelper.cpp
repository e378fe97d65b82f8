// Runs 1000 items over four threads of the global pool whose threads never
// start: their stack (1 GB) is larger than the address space left (300 MB
// beyond what the process holds, room for threads of the usual stack). Then
// prints how many items were done. Ends without the pool's own shutdown,
// which would wait for the threads that never started.
#include "base/ParallelFor.h"

#include <QFile>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

int main()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 2;
    qint64 kb = -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmSize:"))
            kb = zeile.mid(7).trimmed().split(' ').value(0).toLongLong();
    const rlim_t bytes = rlim_t(kb) * 1024 + (rlim_t(300) << 20);
    const struct rlimit grenze {bytes, bytes};
    if (kb < 0 || ::setrlimit(RLIMIT_AS, &grenze) != 0)
        return 3;
    QThreadPool::globalInstance()->setStackSize(1u << 30);
    std::atomic<int> erledigt = 0;
    kx::onPoolThreads(4, 1000, [&](const kx::NextIndex& next) {
        while (next())
            ++erledigt;
    });
    std::printf("erledigt=%d\n", erledigt.load());
    std::fflush(stdout);
    std::_Exit(0);
}
