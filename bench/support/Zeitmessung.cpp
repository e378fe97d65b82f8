/*
 * Measures the benches' wall time, processor time and memory. Times come from a monotonic timer
 * and the POSIX CPU clocks, and memory from /proc/self, where one shared reader picks a field by
 * its line prefix; with glibc the allocator's own totals join the trace line.
 */
#include "support/Zeitmessung.h"

#include <QElapsedTimer>
#include <QFile>

#include "support/Zahlen.h"

#include <ctime>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <vector>

namespace kx::bench {

double medianMs(int runs, const std::function<void()>& work, const std::function<void()>& tidy)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        tidy();
    }
    std::ranges::sort(times);
    // Needs runs of at least 1, as an empty list has no middle. An even count takes the upper of
    // the two middle times: 1, 2, 3, 4 gives 3.
    return times[times.size() / 2];
}

namespace {

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

namespace {

// A field of a /proc file in kB ("VmHWM:   1234 kB") as MB; -1 when missing.
double procFeldMb(const char* datei, const QByteArray& feld)
{
    QFile f(QString::fromLatin1(datei));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (!zeile.startsWith(feld))
            continue;
        bool ok = false;
        // Trimming first keeps the padding from becoming empty pieces: "   2048 kB" becomes "2048
        // kB", its first piece 2048, and the result 2 MB.
        const double kb = zeile.mid(feld.size()).trimmed().split(' ').value(0).toDouble(&ok);
        return ok ? kb / 1024.0 : -1;
    }
    return -1;
}

} // namespace

double peakMemoryMb()
{
    return procFeldMb("/proc/self/status", "VmHWM:");
}

double residentMemoryMb()
{
    return procFeldMb("/proc/self/status", "VmRSS:");
}

QByteArray speicherZeile()
{
    QByteArray zeile = "rss " + zahl(procFeldMb("/proc/self/status", "VmRSS:"), 1) + " hwm " + zahl(peakMemoryMb(), 1) + " huge "
        + zahl(procFeldMb("/proc/self/smaps_rollup", "AnonHugePages:"), 1);
#ifdef __GLIBC__
    // All arenas: what is handed out, and what the heaps hold beside it.
    const struct mallinfo2 m = mallinfo2();
    // hblkhd is added because blocks mapped directly with mmap are not part of uordblks.
    zeile += " belegt " + zahl(double(m.uordblks + m.hblkhd) / 1048576.0, 1) + " frei " + zahl(double(m.fordblks) / 1048576.0, 1);
#endif
    return zeile;
}

} // namespace kx::bench
