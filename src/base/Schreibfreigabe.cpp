/*
 * Holds one process-wide state under a mutex: offen() makes later calls of abwarten() block, and
 * entschieden() stores the outcome and wakes them.
 */
#include "base/Schreibfreigabe.h"

#include <condition_variable>
#include <mutex>

namespace kx {

namespace {

enum class Stand { frei, offen, verweigert };

struct Freigabe {
    std::mutex mutex;
    std::condition_variable entschieden;
    Stand stand = Stand::frei;
};

Freigabe& freigabe()
{
    static Freigabe f;
    return f;
}

} // namespace

void Schreibfreigabe::offen()
{
    Freigabe& f = freigabe();
    const std::lock_guard lock(f.mutex);
    f.stand = Stand::offen;
}

void Schreibfreigabe::entschieden(bool frei)
{
    Freigabe& f = freigabe();
    {
        const std::lock_guard lock(f.mutex);
        f.stand = frei ? Stand::frei : Stand::verweigert;
    }
    // Several threads may be waiting; the mutex is already released, so they can take it at once.
    f.entschieden.notify_all();
}

bool Schreibfreigabe::abwarten()
{
    Freigabe& f = freigabe();
    std::unique_lock lock(f.mutex);
    // The condition also covers a decision made before the wait began.
    f.entschieden.wait(lock, [&] { return f.stand != Stand::offen; });
    return f.stand == Stand::frei;
}

} // namespace kx
