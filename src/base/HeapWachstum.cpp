#include "base/HeapWachstum.h"

#include "base/Nebenbei.h"

#include <QByteArray>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kx {

namespace {

// Setting any heap parameter stops glibc's threshold for blocks of their own
// mapping from sliding up by itself; it is set to where it would slide.
constexpr int abbildungsSchwelle = 32 * 1024 * 1024;

// While a load runs, a block from this size on that a heap's top has no
// room for gets a mapping of its own rather than the start of a fresh heap.
// A load's large passing blocks (a parser sized for the longest element, a
// document's text, a transfer's buffer) lay there below the records it kept
// afterwards, where no trim of a heap's top reaches; a mapping goes back
// whole when it is freed.
constexpr int ladeAbbildungsSchwelle = 1024 * 1024;

std::atomic<bool> amStueck = false;
std::atomic<bool> schwelleVomBenutzer = false; // MALLOC_TRIM_THRESHOLD_ or its tunable
// Whether a block of probeGroesse comes from a thread heap (not from a
// mapping of its own, which a threshold the user set may make it): the
// threshold is this file's to set.
std::atomic<bool> probeImHeap = false;

// The probe that finds the heap the calling thread allocates from. A small
// block would come from the thread's cache of freed blocks, which also holds
// blocks of other threads' heaps that this thread freed (the sync's decoding
// thread frees the texts the pool unwrapped) and blocks of its own older
// heaps: the heap it grew into last was then never marked. A block beyond
// that cache comes from the thread's own heap, from its top or from free room
// that its next blocks take as well.
constexpr std::size_t probeGroesse = 64 * 1024;

// glibc's own top pad and trim threshold.
constexpr int glibcsPolster = 128 * 1024;
// A block whose free makes glibc look at the top of the heap it came from
// (its threshold for consolidating).
constexpr std::size_t anstossGroesse = 64 * 1024;

// The loads that run, and one block from each thread heap they grew, freed
// once the last load has ended.
struct Rueckgabe {
    std::mutex sperre;
    int laufend = 0;
    unsigned generation = 0;
    std::vector<void*> anstoesse;
};

Rueckgabe& rueckgabe()
{
    static auto* r = new Rueckgabe; // blocks of threads still running at exit stay where they are
    return *r;
}

// Under the lock: a block from the calling thread's heap, once per thread and load.
void anstossNehmen(Rueckgabe& r)
{
    static thread_local unsigned genommen = 0;
    if (r.laufend == 0 || genommen == r.generation)
        return;
    genommen = r.generation;
    void* const block = std::malloc(anstossGroesse);
    // The main heap keeps its room (HugePageHeap): glibc trims it by rules of its own.
    if (block && reinterpret_cast<std::uintptr_t>(block) >= reinterpret_cast<std::uintptr_t>(::sbrk(0)))
        r.anstoesse.push_back(block);
    else
        std::free(block);
}

// Each block's free trims its heap's top down to the pad, now glibc's own.
// A thread heap trims only where its top reaches the trim threshold, which
// the main heap's room raises for good; it is glibc's own for these frees.
// Free room below the tops stays: malloc_trim, which would give it back,
// holds each heap's lock (the UI thread's too) while the kernel unmaps page
// after page, and held the UI thread up to 2.4 s after a sync down.
// The threshold stays glibc's own from here on: one threshold holds for
// every heap, and the main heap's room kept that high made no thread heap
// ever trim (50 threads that each touched and freed 20 MB kept a gigabyte).
// The room has served the loads; what of it lies free at the top goes back.
void zurueckgeben(const std::vector<void*>& anstoesse)
{
#ifdef __GLIBC__
    Rueckgabe& r = rueckgabe();
    std::lock_guard lock(r.sperre);
    if (r.laufend > 0) {
        // A new load began meanwhile, with the pad of a whole heap: its end gives back.
        r.anstoesse.insert(r.anstoesse.end(), anstoesse.begin(), anstoesse.end());
        return;
    }
    if (!schwelleVomBenutzer)
        mallopt(M_TRIM_THRESHOLD, glibcsPolster);
    for (void* block : anstoesse)
        std::free(block);
#else
    Q_UNUSED(anstoesse);
#endif
}

bool vomBenutzerGesetzt(const char* umgebung, const char* tunable)
{
    return qEnvironmentVariableIsSet(umgebung) || qgetenv("GLIBC_TUNABLES").contains(tunable);
}

// What the process holds now by the kernel's count ("VmSize:", "VmData:"),
// in bytes; -1 when the system does not say.
qint64 belegt(const QByteArray& feld)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith(feld))
            return zeile.mid(feld.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The address space left under its limit; nullopt without a limit.
std::optional<qint64> adressraumFrei()
{
    struct rlimit wert {};
    if (::getrlimit(RLIMIT_AS, &wert) != 0 || wert.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const qint64 jetzt = belegt(QByteArrayLiteral("VmSize:"));
    return jetzt < 0 ? 0 : std::max<qint64>(0, qint64(wert.rlim_cur) - jetzt);
}

} // namespace

int HeapWachstum::heapsUnterGrenze(qint64 frei, int kerne)
{
    const qint64 ueber = frei - heapsErstAb;
    if (ueber < heapSchritt)
        return 1;
    // glibc's own number of heaps without a limit.
    return 1 + int(std::min<qint64>(8 * qint64(std::max(1, kerne)), ueber / heapSchritt));
}

namespace {

// A thread that finds the heap in use reserves a thread heap of its own while
// one fits; under a limit on the address space those reservations fill the
// room up to less than one heap, used or not, and the window's image, a
// font's cache or a load found none left: a larger limit then failed where a
// smaller one, with no room for a thread heap at all, went through. So every
// thread shares the main heap there, which grows only by what is used, until
// the room is large enough that some thread heaps leave it more than the
// smaller limits had in all: on one heap the threads that decode a large
// folder wait for each other, and its load took 1.6 times as long.
void threadHeapsUnterGrenzeTeilen()
{
#ifdef __GLIBC__
    if (vomBenutzerGesetzt("MALLOC_ARENA_MAX", "glibc.malloc.arena_max"))
        return;
    if (const std::optional<qint64> frei = adressraumFrei())
        mallopt(M_ARENA_MAX, HeapWachstum::heapsUnterGrenze(*frei, QThread::idealThreadCount()));
#endif
}

} // namespace

bool HeapWachstum::festlegen()
{
#ifdef __GLIBC__
    threadHeapsUnterGrenzeTeilen();
    if (vomBenutzerGesetzt("MALLOC_TOP_PAD_", "glibc.malloc.top_pad") || speicherBegrenzt()
        || mallopt(M_TOP_PAD, threadHeap) != 1)
        return false;
    if (!vomBenutzerGesetzt("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold")) {
        mallopt(M_MMAP_THRESHOLD, abbildungsSchwelle);
        probeImHeap = true;
    }
    schwelleVomBenutzer = vomBenutzerGesetzt("MALLOC_TRIM_THRESHOLD_", "glibc.malloc.trim_threshold");
    amStueck = true;
    return true;
#else
    return false;
#endif
}

bool HeapWachstum::speicherBegrenzt()
{
    for (const int grenze : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit wert {};
        if (::getrlimit(grenze, &wert) == 0 && wert.rlim_cur != RLIM_INFINITY)
            return true;
    }
    return false;
}

HeapWachstum::Laden::Laden()
{
    Rueckgabe& r = rueckgabe();
    std::lock_guard lock(r.sperre);
    if (r.laufend++ > 0)
        return;
    ++r.generation;
#ifdef __GLIBC__
    if (amStueck)
        mallopt(M_TOP_PAD, threadHeap);
    if (amStueck && probeImHeap)
        mallopt(M_MMAP_THRESHOLD, ladeAbbildungsSchwelle);
#endif
}

HeapWachstum::Laden::~Laden()
{
    Rueckgabe& r = rueckgabe();
    std::vector<void*> anstoesse;
    {
        std::lock_guard lock(r.sperre);
        if (--r.laufend > 0)
            return;
        anstoesse.swap(r.anstoesse);
        if (!amStueck)
            return;
#ifdef __GLIBC__
        mallopt(M_TOP_PAD, glibcsPolster);
        if (probeImHeap)
            mallopt(M_MMAP_THRESHOLD, abbildungsSchwelle);
#endif
    }
    // Nobody waits for it, and walking every heap takes a while: never on
    // the UI thread (a sync down's took it 135 ms there).
    nebenbeiPool().starten([anstoesse = std::move(anstoesse)] {
        nebenbeiLeise();
        zurueckgeben(anstoesse);
    });
}

std::size_t HeapWachstum::neueFaedenBis(std::size_t hoechstens)
{
    if (!speicherBegrenzt())
        return hoechstens;
    struct rlimit stapel {};
    const qint64 stapelGroesse = ::getrlimit(RLIMIT_STACK, &stapel) == 0 && stapel.rlim_cur != RLIM_INFINITY
        ? qint64(stapel.rlim_cur) : qint64(8) << 20;
    std::size_t passen = hoechstens;
    for (const auto& [grenze, feld, jeFaden] : {std::tuple{RLIMIT_AS, QByteArrayLiteral("VmSize:"), stapelGroesse + threadHeap},
                                               std::tuple{RLIMIT_DATA, QByteArrayLiteral("VmData:"), stapelGroesse}}) {
        struct rlimit wert {};
        if (::getrlimit(grenze, &wert) != 0 || wert.rlim_cur == RLIM_INFINITY)
            continue;
        const qint64 jetzt = belegt(feld);
        // Twice a thread's share each, so that the load keeps room of its own.
        const qint64 frei = jetzt < 0 ? 0 : qint64(wert.rlim_cur) - jetzt;
        passen = std::min(passen, std::size_t(std::max<qint64>(0, frei / (2 * jeFaden))));
    }
    return passen;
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
    {
        Rueckgabe& r = rueckgabe();
        std::lock_guard lock(r.sperre);
        anstossNehmen(r);
    }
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
