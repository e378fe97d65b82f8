#include "base/Nebenbei.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace kx {

Fadenpool& nebenbeiPool()
{
    static Fadenpool pool(2, QStringLiteral("Kontorix-Nebenbei"));
    return pool;
}

// Qt's thread priorities do nothing under Linux's normal scheduler; a
// thread's own nice value does: ten steps below the program's own is about a
// tenth of its share. Not the idle class: a starved thread holding the
// allocator's lock would stall the UI thread.
void nebenbeiLeise()
{
    if (Fadenpool::stellvertretend())
        return;
    static thread_local const bool leise = [] {
        const id_t faden = id_t(gettid());
        errno = 0;
        const int jetzt = getpriority(PRIO_PROCESS, faden);
        return errno == 0 && setpriority(PRIO_PROCESS, faden, std::min(jetzt + 10, 19)) == 0;
    }();
    Q_UNUSED(leise);
}

void nebenbeiLoslassen(std::shared_ptr<const void> halt)
{
    nebenbeiPool().starten([halt = std::move(halt)]() mutable {
        nebenbeiLeise();
        halt.reset();
    });
}

} // namespace kx
