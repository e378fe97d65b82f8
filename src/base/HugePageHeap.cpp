#include "base/HugePageHeap.h"

#include "base/HeapWachstum.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kx {

namespace {

// The room against the stores' size: a loaded store takes about one and a
// half times its file on the heap, and the first encodings some more.
constexpr qint64 raumJeDatenbyte = 5; // in halves
// glibc takes the room's size as an int; more than this is never asked for.
constexpr qint64 groessterRaum = 1LL << 30;
// glibc's largest threshold for blocks of their own mapping on 64-bit
// systems. Setting any heap parameter stops the threshold from sliding up
// to it by itself, so it is set to where it would slide.
constexpr int eigeneAbbildungAb = 32 * 1024 * 1024;
constexpr int glibcsObenFrei = 128 * 1024; // glibc's own top pad and trim threshold

bool markiert = false;

qint64 datenGroesse(const QString& datenOrdner)
{
    qint64 summe = 0;
    // Sizes from the folder's entries: no file is opened, a link is not followed.
    for (const QFileInfo& datei : QDir(datenOrdner).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
        if (!datei.isSymLink())
            summe += datei.size();
    }
    return summe;
}

bool hugetlbEingeschaltet()
{
    for (const QByteArray& entry : qgetenv("GLIBC_TUNABLES").split(':'))
        if (entry == "glibc.malloc.hugetlb=1")
            return true;
    return false;
}

// The user's own settings of the heap stay as they are.
bool heapVomBenutzerEingestellt()
{
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    for (const char* name : {"glibc.malloc.hugetlb", "glibc.malloc.top_pad", "glibc.malloc.trim_threshold",
                             "glibc.malloc.mmap_threshold"})
        if (tunables.contains(name))
            return true;
    for (const char* name : {"MALLOC_TOP_PAD_", "MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_"})
        if (qEnvironmentVariableIsSet(name))
            return true;
    return false;
}

// Whether malloc is the C library's own. A sanitizer or another allocator
// put in front of it has a heap of its own, which this does not reach.
bool glibcAllocator()
{
#ifdef __GLIBC__
    void* const libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!libc)
        return false;
    void* const own = ::dlsym(libc, "malloc");
    ::dlclose(libc);
    return own && own == ::dlsym(RTLD_DEFAULT, "malloc");
#else
    return false;
#endif
}

#ifdef __GLIBC__
// Holds the block that makes the heap grow, so that no compiler drops the
// request as unused.
void* volatile anstoss = nullptr;

// Grows the heap by `raum` at once; returns the whole heap, empty when it
// did not grow (the kernel refused, or malloc took another way). Before any
// thread starts, the heap is the main arena's alone.
std::pair<char*, char*> heapWachsenLassen(std::size_t raum)
{
    // The heap grows by the request and the top pad together. Memory free at
    // the heap's top goes back to the system only beyond the room, so the
    // marked room is not handed back and then taken again unmarked before
    // the loads have used it (HeapWachstum lowers the threshold after them).
    mallopt(M_MMAP_THRESHOLD, eigeneAbbildungAb);
    mallopt(M_TRIM_THRESHOLD, int(raum + 2 * std::size_t(eigeneAbbildungAb)));
    mallopt(M_TOP_PAD, int(raum));
    auto* const vorher = static_cast<char*>(::sbrk(0));
    // Larger than what lies free at the top now, so that malloc must grow.
    anstoss = std::malloc(mallinfo2().keepcost + 64 * 1024);
    auto* const nachher = static_cast<char*>(::sbrk(0));
    // The heap from its start: the next blocks come from its free top,
    // which begins below the old end.
    auto* const anfang = nachher - mallinfo2().arena;
    std::free(anstoss);
    anstoss = nullptr;
    mallopt(M_TOP_PAD, glibcsObenFrei);
    if (vorher == reinterpret_cast<char*>(-1) || nachher <= vorher || std::size_t(nachher - vorher) < raum) {
        mallopt(M_TRIM_THRESHOLD, glibcsObenFrei);
        return {};
    }
    return {anfang, nachher};
}
#endif

} // namespace

bool HugePageHeap::lohntSich(const QString& datenOrdner)
{
    return lohnt(datenGroesse(datenOrdner));
}

bool HugePageHeap::vorhalten(qint64 datenGroesse)
{
#ifdef __GLIBC__
    if (markiert || datenGroesse <= 0 || !glibcAllocator() || heapVomBenutzerEingestellt()
        || HeapWachstum::speicherBegrenzt())
        return markiert;
    const qint64 huge = 2 * 1024 * 1024;
    const qint64 raum = std::min((datenGroesse * raumJeDatenbyte / 2 + huge - 1) / huge * huge, groessterRaum);
    const auto [von, bis] = heapWachsenLassen(std::size_t(raum));
    if (!von)
        return false;
    const auto seite = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    auto* const anfang = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(von) & ~(seite - 1));
    markiert = ::madvise(anfang, std::size_t(bis - anfang), MADV_HUGEPAGE) == 0;
    return markiert;
#else
    Q_UNUSED(datenGroesse);
    return false;
#endif
}

void HugePageHeap::fuerDatenOrdner(const QString& datenOrdner)
{
    // The folder is listed once: its size decides and sizes the room.
    if (const qint64 groesse = datenGroesse(datenOrdner); lohnt(groesse))
        vorhalten(groesse);
}

void HugePageHeap::grosseSeiten(void* block, std::size_t bytes)
{
    // Under a memory limit a whole huge page for a few bytes used may be what breaks it.
    if (!block || HeapWachstum::speicherBegrenzt())
        return;
    constexpr std::uintptr_t huge = 2 * 1024 * 1024;
    const auto von = (reinterpret_cast<std::uintptr_t>(block) + huge - 1) & ~(huge - 1);
    const auto bis = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(huge - 1);
    if (bis > von)
        ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
}

bool HugePageHeap::active()
{
    return glibcAllocator() && (markiert || hugetlbEingeschaltet());
}

} // namespace kx
