#pragma once

#include <QByteArray>

#include <map>
#include <sys/types.h>

namespace kx::bench {

// What the kernel counts for each thread of this process: processor time,
// time spent ready but waiting for a processor, and how often it got one.
// The difference of two snapshots tells, on a busy machine, whether a run's
// threads were working or queueing, and which of them.
class Faeden {
public:
    struct Zaehler {
        double cpuMs = 0;
        double wartetMs = 0; // runnable, not running
        long scheiben = 0;
    };

    // The counters of every thread now.
    static Faeden jetzt();

    // Since `vorher`, summed by thread name and nice value; the calling thread counts as "UI".
    std::map<QByteArray, Zaehler> seit(const Faeden& vorher) const;
    // One line: "name n: cpu ms CPU, wait ms waiting; …", busiest first.
    QByteArray zeile(const Faeden& vorher) const;

private:
    struct Faden {
        QByteArray name;
        Zaehler zaehler;
    };
    std::map<pid_t, Faden> m_faeden;
};

} // namespace kx::bench
