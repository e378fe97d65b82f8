// Sets the heap's growth as the program does at start, then lets a job on
// the sync's decoding thread allocate 2 MB in small blocks, as decoding a
// document does, and prints whether the heap that holds them is marked for
// huge pages. Then it decodes as a first sync does: job after job keeps its
// blocks (the records) and frees small blocks another thread allocated (the
// texts the pool unwrapped), until a thread has run a job after it outgrew
// its first heap; it prints whether one did, and how many heaps hold blocks
// of a job its thread followed with another, and how many of them are marked.
// The foreign blocks come in every size of glibc's per-thread cache.
// With "schub projekt" or "schub personen" (then "programm" for the
// program's heap settings, else glibc's own), it runs a sync down whose
// decoding jobs each touch and free 48 MB at once on both decoding threads,
// handed to them the way the sync hands them that document, and prints how
// much more the process holds once it has ended.
#include "base/HeapWachstum.h"
#include "base/HugePageHeap.h"
#include "base/Nebenbei.h"
#include "support/HeapKarte.h"
#include "sync/ImHintergrund.h"

#include <QFile>
#include <QSemaphore>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace {

// Runs the work on the decoding thread and waits for it. Not by the
// future's own wait, which may run work that has not yet started on the
// waiting thread itself.
template<class F> auto aufDemDekodierFaden(F arbeit)
{
    QSemaphore fertig;
    auto ergebnis = kx::imHintergrund(kx::dekodierFaden(), [&] {
        auto wert = arbeit();
        fertig.release();
        return wert;
    });
    fertig.acquire();
    ergebnis.waitForFinished();
    return ergebnis.takeResult().nehmen();
}

bool ersterJobMarkiert()
{
    return aufDemDekodierFaden([] {
        std::vector<void*> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.push_back(std::malloc(1000));
            std::memset(blocks.back(), 1, 1000);
        }
        const bool gross = kx::test::markedForHugePages(blocks.back());
        for (void* block : blocks)
            std::free(block);
        return gross;
    });
}

// Sizes of every class of glibc's per-thread cache of freed blocks (up to
// 1 KiB), so a probe of any size the cache serves could meet a foreign block.
constexpr std::size_t kleinsteGroesse = 8;
constexpr std::size_t groessteImCache = 1032;
constexpr std::size_t groessenSchritt = 16;

std::uintptr_t heapVon(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t(kx::HeapWachstum::threadHeap) - 1);
}

// What one decoding job kept, and on which thread it ran.
struct Job {
    pthread_t faden;
    std::vector<void*> bloecke;
};

// A job's thread marks its heap when the job starts, so a heap the thread
// grew into during its last job is marked only by its next one. Counted are
// the heaps that hold blocks of a job after which its thread ran another.
std::set<std::uintptr_t> zuMarkieren(const std::vector<Job>& jobs)
{
    std::map<pthread_t, std::size_t> letzter;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        letzter[jobs[j].faden] = j;
    std::set<std::uintptr_t> heaps;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        if (letzter[jobs[j].faden] != j)
            for (void* block : jobs[j].bloecke)
                heaps.insert(heapVon(block));
    return heaps;
}

// Which thread's jobs put how many blocks into the heap, and whether it is
// the main heap below the program break.
void unmarkiertZeigen(std::uintptr_t heap, const std::vector<Job>& jobs)
{
    std::printf("unmarkiert %#zx %s:", std::size_t(heap),
                heap < reinterpret_cast<std::uintptr_t>(::sbrk(0)) ? "unter sbrk(0)" : "ueber sbrk(0)");
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const auto anzahl = std::count_if(jobs[j].bloecke.begin(), jobs[j].bloecke.end(),
                                          [heap](void* block) { return heapVon(block) == heap; });
        if (anzahl > 0)
            std::printf(" job %zu Faden %#zx %td Bloecke;", j, std::size_t(jobs[j].faden), anzahl);
    }
    std::printf("\n");
}

void vieleDokumente()
{
    // Texts of every small size, unwrapped on another thread: enough for
    // two of each size in every job.
    constexpr int hoechstensJobs = 300;
    std::vector<std::vector<void*>> fremde;
    std::thread([&] {
        for (std::size_t groesse = kleinsteGroesse; groesse <= groessteImCache; groesse += groessenSchritt) {
            fremde.emplace_back();
            for (int i = 0; i < 2 * hoechstensJobs; ++i)
                fremde.back().push_back(std::malloc(groesse));
        }
    }).join();
    // 1 MB kept per job, until a job ran on a thread after that thread had
    // outgrown its first heap. Either decoding thread may take any job.
    std::vector<Job> jobs;
    std::map<pthread_t, std::set<std::uintptr_t>> heapsJeFaden;
    bool gewachsen = false;
    while (!gewachsen && jobs.size() < hoechstensJobs) {
        jobs.push_back(aufDemDekodierFaden([&] {
            for (auto& klasse : fremde) {
                for (int i = 0; i < 2 && !klasse.empty(); ++i) {
                    std::free(klasse.back());
                    klasse.pop_back();
                }
            }
            Job job{pthread_self(), {}};
            job.bloecke.reserve(256);
            for (int i = 0; i < 256; ++i)
                job.bloecke.push_back(std::malloc(4000));
            return job;
        }));
        std::set<std::uintptr_t>& heaps = heapsJeFaden[jobs.back().faden];
        gewachsen = heaps.size() > 1;
        for (void* block : jobs.back().bloecke)
            heaps.insert(heapVon(block));
    }
    std::printf("gewachsen=%s\n", gewachsen ? "ja" : "nein");
    const std::set<std::uintptr_t> heaps = zuMarkieren(jobs);
    int markiert = 0;
    for (const std::uintptr_t heap : heaps) {
        if (kx::test::markedForHugePages(reinterpret_cast<const void*>(heap)))
            ++markiert;
        else
            unmarkiertZeigen(heap, jobs);
    }
    std::printf("heaps=%zu markiert=%d\n", heaps.size(), markiert);
    for (const Job& job : jobs)
        for (void* block : job.bloecke)
            std::free(block);
    for (const auto& klasse : fremde)
        for (void* block : klasse)
            std::free(block);
}

long residentMb()
{
    const long kb = kx::test::residentKb();
    return kb < 0 ? -1 : kb / 1024;
}

// A large document's records made and dropped: 48 MB in blocks of a record's size.
void dokumentDekodieren()
{
    constexpr std::size_t block = 4000;
    std::vector<void*> blocks;
    blocks.reserve(48 * 1024 * 1024 / block);
    for (std::size_t i = 0; i < blocks.capacity(); ++i) {
        blocks.push_back(std::malloc(block));
        std::memset(blocks.back(), 1, block);
    }
    for (void* b : blocks)
        std::free(b);
}

constexpr int dekodierFaeden = 2;

// One job per decoding thread, all at once, in a sync down; returns once
// the give-back after it has run.
template<class Starten> void syncRunter(Starten starten)
{
    {
        const kx::HeapWachstum::Laden laden;
        QSemaphore fertig;
        std::latch zugleich(dekodierFaeden);
        const auto job = [&] {
            zugleich.arrive_and_wait();
            dokumentDekodieren();
            fertig.release();
            return 0;
        };
        std::vector<QFuture<kx::Hintergrundergebnis<int>>> jobs;
        for (int i = 0; i < dekodierFaeden; ++i)
            jobs.push_back(starten(job));
        // Waited for by the semaphore: the future's own wait may run a job on this thread.
        fertig.acquire(dekodierFaeden);
        for (auto& j : jobs)
            j.waitForFinished();
    }
    kx::nebenbeiPool().warten();
}

int schub(bool projekt, bool programm)
{
    if (programm) {
        kx::HugePageHeap::vorhalten(256LL * 1024 * 1024);
        kx::HeapWachstum::festlegen();
    }
    const long vorher = residentMb();
    if (projekt) {
        // Unwrapped on the pool, decoded on a decoding thread.
        syncRunter([](auto job) {
            return kx::nacheinanderImHintergrund(
                &kx::Fadenpool::allgemein(), [] { return 0; }, kx::dekodierFaden(), [job](int) mutable { return job(); });
        });
    } else {
        // The people pool's way: straight onto a decoding thread.
        syncRunter([](auto job) { return kx::imHintergrund(kx::dekodierFaden(), job); });
    }
    std::printf("gehaltenMb=%ld\n", residentMb() - vorher);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "schub") == 0)
        return schub(std::strcmp(argv[2], "projekt") == 0, argc > 3 && std::strcmp(argv[3], "programm") == 0);
    std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    std::printf("grosseSeiten=%s\n", ersterJobMarkiert() ? "ja" : "nein");
    vieleDokumente();
    return 0;
}
