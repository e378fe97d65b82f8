// With "laden" or "durchgang", measures what a load leaves behind (see
// laden() and durchgang() below); with "schub N", what a burst of work on N
// threads leaves (schub()); with "elemente", which heaps the records of a
// large array document lie in (elemente()).
// Else sets the heap's growth when given "festlegen" (under a limit on the data
// with "grenze"), then lets a fresh thread (inside a load with "waehrend")
// allocate 2 MB in small blocks, as a decoding pool thread does (with
// "gross" after marking its heap for huge pages), and prints how much of the
// mapping that holds its blocks is writable and whether it is so marked.
// Then the main thread takes a block of 1 MB, as a parser's buffer, and the
// helper prints whether it lies in the heap or in a mapping of its own (which
// glibc makes and unmakes for that block alone). With "raum N", whether a
// large block fits under a limit on the address space (raum()).
#include "base/HeapWachstum.h"
#include "base/HugePageHeap.h"
#include "base/JsonCoding.h"
#include "base/Nebenbei.h"
#include "base/ParallelFor.h"

#include <QThreadPool>
#include "support/Adressraum.h"
#include "support/HeapKarte.h"

#include <QFile>

#include <atomic>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <semaphore>
#include <set>
#include <map>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The size of the writable mapping that holds address, in MB.
long writableMb(const void* address)
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto wanted = reinterpret_cast<quintptr>(address);
    for (const QByteArray& line : f.readAll().split('\n')) {
        quintptr from = 0;
        quintptr to = 0;
        if (kx::test::heapKarte::bereich(line, from, to) && from <= wanted && wanted < to)
            return line.split(' ').value(1).startsWith("rw") ? long((to - from) >> 20) : -1;
    }
    return -1;
}

bool argument(int argc, char* argv[], const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

long residentMb()
{
    const long kb = kx::test::residentKb();
    return kb < 0 ? -1 : kb / 1024;
}

// A load on a thread of its own and the pool's, each touching 40 MB in small
// blocks per item (a parser, texts made and dropped) and freeing them, so
// that they end up at the top of its heap; prints how much of it the process
// still holds once the load has ended, and how much of the heap that held
// them is still writable.
int laden()
{
    std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    const long vorher = residentMb();
    std::atomic<long> heapMb = -1;
    std::atomic<void*> letzter = nullptr;
    // Not on the main thread: the main heap has rules of its own.
    std::thread([&] {
        const kx::HeapWachstum::Laden laden;
        kx::onPoolThreads(4, 4, [&](const kx::NextIndex& next) {
            while (next()) {
                std::vector<void*> blocks;
                blocks.reserve(10 * 1024);
                for (int i = 0; i < 10 * 1024; ++i) {
                    blocks.push_back(std::malloc(4000));
                    std::memset(blocks.back(), 1, 4000);
                }
                for (void* block : blocks)
                    std::free(block);
                // Read after the frees: what it allocates stays out of the way.
                heapMb = writableMb(blocks.back());
                letzter = blocks.back();
            }
        });
    }).join();
    kx::nebenbeiPool().warten(); // the give-back
    std::printf("waehrendBeschreibbarMb=%ld\n", heapMb.load());
    std::printf("gehaltenMb=%ld\n", residentMb() - vorher);
    std::printf("danachBeschreibbarMb=%ld\n", writableMb(letzter.load()));
    return 0;
}

// A load whose thread has filled most of its heap with records (small
// blocks it keeps) when it takes a large passing block (a parser sized for
// the longest element, a document's text), then keeps more records and
// frees the passing block below them, as a decode does; prints how much the
// process holds once the load has ended beyond the records.
int durchgang()
{
    std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    const long vorher = residentMb();
    constexpr std::size_t mb = 1 << 20;
    constexpr std::size_t block = 4000;
    std::vector<void*> behalten;
    behalten.reserve(80 * mb / block);
    std::atomic<void*> gesehen = nullptr; // so that the compiler keeps the passing block
    const auto datensaetze = [&](std::size_t bytes) {
        for (std::size_t i = 0; i < bytes / block; ++i) {
            behalten.push_back(std::malloc(block));
            std::memset(behalten.back(), 1, block);
        }
    };
    std::thread([&] {
        const kx::HeapWachstum::Laden laden;
        kx::HeapWachstum::fadenHeapGross();
        datensaetze(60 * mb);
        void* const durchgehend = std::malloc(24 * mb);
        std::memset(durchgehend, 1, 24 * mb);
        gesehen = durchgehend;
        datensaetze(8 * mb);
        std::free(durchgehend);
    }).join();
    kx::nebenbeiPool().warten(); // the give-back
    std::printf("ueberDatensaetzenMb=%ld\n", residentMb() - vorher - long(behalten.size() * block / mb));
    for (void* b : behalten)
        std::free(b);
    return 0;
}

// Touches 20 MB in blocks of a record's size and frees them. Each page holds
// a block's header, which malloc writes.
void zwanzigMbBenutzen()
{
    constexpr std::size_t block = 4000;
    std::vector<void*> blocks;
    blocks.reserve(20 * 1024 * 1024 / block);
    for (std::size_t i = 0; i < blocks.capacity(); ++i)
        blocks.push_back(std::malloc(block));
    for (void* b : blocks)
        std::free(b);
}

// With "programm", the heap as the program sets it for a large data folder,
// after its first load has ended; else glibc's own. Then 20 MB touched and
// freed by each of the pool's threads and by N threads of their own at once;
// prints how much more the process holds afterwards.
int schub(int faeden, bool programm)
{
    if (programm) {
        kx::HugePageHeap::vorhalten(256LL * 1024 * 1024);
        kx::HeapWachstum::festlegen();
    }
    std::thread([] {
        const kx::HeapWachstum::Laden laden;
        kx::onPoolThreads(4, 4, [](const kx::NextIndex& next) {
            while (next())
                zwanzigMbBenutzen();
        });
    }).join();
    kx::nebenbeiPool().warten(); // the give-back
    const long vorher = residentMb();
    const std::size_t pool = kx::poolThreads();
    kx::onPoolThreads(pool, pool, [](const kx::NextIndex& next) {
        while (next())
            zwanzigMbBenutzen();
    });
    std::vector<std::thread> threads;
    std::latch bereit(faeden);
    for (int i = 0; i < faeden; ++i)
        threads.emplace_back([&] {
            // All at once, as a burst: each takes a heap of its own.
            bereit.arrive_and_wait();
            zwanzigMbBenutzen();
        });
    for (std::thread& t : threads)
        t.join();
    std::printf("gehaltenMb=%ld\n", residentMb() - vorher);
    return 0;
}

// A record that keeps 1 MB in blocks of a long text's size, as a large
// project does in its texts and lists.
struct Brocken {
    std::vector<std::unique_ptr<char[]>> bloecke;
};

bool fromJson(const kx::JsonValue& v, Brocken& b)
{
    if (!v.isObject())
        return false;
    for (int i = 0; i < 40; ++i)
        b.bloecke.push_back(std::make_unique_for_overwrite<char[]>(25000));
    return true;
}

// An array document of 100 such records, 1.2 MB of text, decoded as a
// store's load does it, on one thread: its records fill more than one
// thread heap. Prints how many heaps hold them and how many of those are
// not marked for huge pages.
int elemente()
{
    std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QByteArray text = "[";
    for (int i = 0; i < 100; ++i)
        text += (i ? ",{\"t\":\"" : "{\"t\":\"") + QByteArray(12000, 'x') + "\"}";
    text += ']';
    std::optional<std::vector<Brocken>> brocken;
    std::thread([&] {
        const kx::HeapWachstum::Laden laden;
        brocken = kx::decodeElements<Brocken>(text);
    }).join();
    if (!brocken)
        return 2;
    // Each heap with one of its blocks: the mapping that holds it.
    std::map<quintptr, const void*> heaps;
    for (const Brocken& b : *brocken)
        for (const auto& block : b.bloecke)
            heaps.try_emplace(reinterpret_cast<quintptr>(block.get()) & ~quintptr(kx::HeapWachstum::threadHeap - 1), block.get());
    int ohne = 0;
    for (const auto& [heap, block] : heaps)
        ohne += kx::test::markedForHugePages(block) ? 0 : 1;
    std::printf("heaps=%zu ohneGrosseSeiten=%d\n", heaps.size(), ohne);
    return 0;
}

// Under a limit of raumMb MB of address space beyond what the helper holds,
// sets the heap's growth as the program does at its start, then lets four
// threads with small stacks take a block each, one after the other, and hold
// on, as the program's threads do while its window comes up, and then takes a
// block of 24 MB, as the window's image. Prints whether that block was there,
// and in how many thread heaps the four threads' blocks lie.
int raum(long raumMb)
{
    if (!kx::test::adressraumBegrenzen(raumMb))
        return 3;
    kx::HeapWachstum::festlegen();
    // Through a pointer the compiler cannot see into, so that it keeps the blocks.
    static void* (*volatile nehmen)(std::size_t) = &std::malloc;
    struct Halt {
        std::binary_semaphore genommen{0};
        std::latch ende{1};
        std::uintptr_t adresse = 0;
    } halt;
    const auto faden = [](void* arg) -> void* {
        auto* h = static_cast<Halt*>(arg);
        void* block = nehmen(1000);
        h->adresse = reinterpret_cast<std::uintptr_t>(block);
        h->genommen.release();
        h->ende.wait();
        std::free(block);
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1024 * 1024);
    std::vector<pthread_t> laufend;
    std::set<std::uintptr_t> fadenHeaps;
    for (int i = 0; i < 4; ++i) {
        pthread_t t {};
        if (pthread_create(&t, &attr, faden, &halt) != 0)
            return 4;
        laufend.push_back(t);
        halt.genommen.acquire();
        // The main heap lies below the program break; glibc aligns a thread heap to its size.
        if (halt.adresse >= reinterpret_cast<std::uintptr_t>(::sbrk(0)))
            fadenHeaps.insert(halt.adresse & ~(std::uintptr_t(kx::HeapWachstum::threadHeap) - 1));
    }
    pthread_attr_destroy(&attr);
    std::printf("fadenheaps=%zu\n", fadenHeaps.size());
    constexpr std::size_t bild = 24 * 1024 * 1024;
    void* const block = nehmen(bild);
    if (block)
        std::memset(block, 1, bild);
    std::printf("block=%s\n", block ? "ja" : "nein");
    std::free(block);
    halt.ende.count_down();
    for (pthread_t t : laufend)
        pthread_join(t, nullptr);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "raum") == 0)
        return raum(std::atol(argv[2]));
    if (argument(argc, argv, "elemente"))
        return elemente();
    if (argc > 2 && std::strcmp(argv[1], "schub") == 0)
        return schub(std::atoi(argv[2]), argument(argc, argv, "programm"));
    if (argument(argc, argv, "laden"))
        return laden();
    if (argument(argc, argv, "durchgang"))
        return durchgang();
    if (argument(argc, argv, "grenze")) {
        // A limit on the data far above what the helper needs.
        const struct rlimit grenze {rlim_t(64) << 30, rlim_t(64) << 30};
        if (::setrlimit(RLIMIT_DATA, &grenze) != 0)
            return 3;
    }
    if (argument(argc, argv, "festlegen"))
        std::printf("festgelegt=%s\n", kx::HeapWachstum::festlegen() ? "ja" : "nein");
    const bool gross = argument(argc, argv, "gross");
    long mb = -1;
    bool grosseSeiten = false;
    bool grosserBlockImHeap = false;
    const bool waehrend = argument(argc, argv, "waehrend");
    // With "fremd", the thread's cache of freed blocks is full of the main
    // heap's blocks of every size it holds when it marks its heap.
    std::vector<void*> fremde;
    if (argument(argc, argv, "fremd"))
        for (std::size_t groesse = 16; groesse <= 1024; groesse += 16)
            for (int i = 0; i < 7; ++i)
                fremde.push_back(std::malloc(groesse));
    std::thread faden([&] {
        std::optional<kx::HeapWachstum::Laden> laden;
        if (waehrend)
            laden.emplace();
        for (void* block : fremde)
            std::free(block);
        if (gross)
            kx::HeapWachstum::fadenHeapGross();
        std::vector<void*> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.push_back(std::malloc(1000));
            std::memset(blocks.back(), 1, 1000);
        }
        mb = writableMb(blocks.back());
        grosseSeiten = kx::test::markedForHugePages(blocks.back());
        for (void* block : blocks)
            std::free(block);
    });
    faden.join();
    // Where the top has no room, a block above glibc's threshold gets a
    // mapping of its own; the main heap's top is small at start.
    void* const grosser = std::malloc(1024 * 1024);
    std::memset(grosser, 1, 1024 * 1024);
    grosserBlockImHeap = reinterpret_cast<quintptr>(grosser) < reinterpret_cast<quintptr>(::sbrk(0));
    std::free(grosser);
    std::printf("beschreibbarMb=%ld\n", mb);
    std::printf("grosseSeiten=%s\n", grosseSeiten ? "ja" : "nein");
    std::printf("grosserBlockImHeap=%s\n", grosserBlockImHeap ? "ja" : "nein");
    return 0;
}
