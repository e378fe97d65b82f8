#include "base/HeapWachstum.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>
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
// Whether a block of probeGroesse comes from a thread heap (not from a
// mapping of its own, which a threshold the user set may make it).
std::atomic<bool> probeImHeap = false;

// The probe that finds the heap the calling thread allocates from. A small
// block would come from the thread's cache of freed blocks, which also holds
// blocks of other threads' heaps that this thread freed (the sync's decoding
// thread frees the texts the pool unwrapped) and blocks of its own older
// heaps: the heap it grew into last was then never marked. A block beyond
// that cache comes from the thread's own heap, from its top or from free room
// that its next blocks take as well.
constexpr std::size_t probeGroesse = 64 * 1024;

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
    if (!vomBenutzerGesetzt("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold")) {
        mallopt(M_MMAP_THRESHOLD, abbildungsSchwelle);
        probeImHeap = true;
    }
    amStueck = true;
    return true;
#else
    return false;
#endif
}

void HeapWachstum::fadenHeapGross()
{
#ifdef __GLIBC__
    // The heaps this thread marked last: an arena that outgrows its heap
    // takes another one, and blocks of the older ones still come back. Each
    // mark holds the memory map against every other thread's page faults,
    // so a heap is marked once.
    static thread_local std::array<std::uintptr_t, 4> markiert{};
    static thread_local std::size_t naechster = 0;
    if (!amStueck)
        return;
    // glibc lays a thread heap out aligned to its size; the main arena's heap
    // lies below the program break and has its own room.
    void* const probe = std::malloc(probeImHeap ? probeGroesse : 64);
    const auto adresse = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const std::uintptr_t heap = adresse & ~(std::uintptr_t(threadHeap) - 1);
    if (std::find(markiert.begin(), markiert.end(), heap) != markiert.end()
        || adresse < reinterpret_cast<std::uintptr_t>(::sbrk(0)))
        return;
    if (::madvise(reinterpret_cast<void*>(heap), std::size_t(threadHeap), MADV_HUGEPAGE) == 0) {
        markiert[naechster] = heap;
        naechster = (naechster + 1) % markiert.size();
    }
#endif
}

} // namespace kx
