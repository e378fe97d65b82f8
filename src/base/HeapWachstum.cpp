#include "base/HeapWachstum.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kx {

namespace {

// Setting any heap parameter stops glibc's threshold for blocks of their own
// mapping from sliding up by itself; it is set to where it would slide.
constexpr int abbildungsSchwelle = 32 * 1024 * 1024;

std::atomic<bool> amStueck = false;

bool vomBenutzerGesetzt(const char* umgebung, const char* tunable)
{
    return qEnvironmentVariableIsSet(umgebung) || qgetenv("GLIBC_TUNABLES").contains(tunable);
}

} // namespace

bool HeapWachstum::festlegen()
{
#ifdef __GLIBC__
    if (vomBenutzerGesetzt("MALLOC_TOP_PAD_", "glibc.malloc.top_pad") || mallopt(M_TOP_PAD, threadHeap) != 1)
        return false;
    if (!vomBenutzerGesetzt("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold"))
        mallopt(M_MMAP_THRESHOLD, abbildungsSchwelle);
    amStueck = true;
    return true;
#else
    return false;
#endif
}

void HeapWachstum::fadenHeapGross()
{
#ifdef __GLIBC__
    // The last heap this thread marked: an arena that outgrows its heap
    // takes another one.
    static thread_local std::uintptr_t markiert = 0;
    if (!amStueck)
        return;
    // glibc lays a thread heap out aligned to its size; the main arena's heap
    // lies below the program break and has its own room.
    void* const probe = std::malloc(64);
    const auto adresse = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const std::uintptr_t heap = adresse & ~(std::uintptr_t(threadHeap) - 1);
    if (heap == markiert || adresse < reinterpret_cast<std::uintptr_t>(::sbrk(0)))
        return;
    if (::madvise(reinterpret_cast<void*>(heap), std::size_t(threadHeap), MADV_HUGEPAGE) == 0)
        markiert = heap;
#endif
}

} // namespace kx
