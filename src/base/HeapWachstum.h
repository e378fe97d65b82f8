#pragma once

#include <QtGlobal>

#include <cstddef>

namespace kx {

// How glibc's heap grows on the program's threads.
//
// A thread that finds the heap in use gets an arena of its own. glibc
// reserves its heap 64 MB at a time but makes it writable only as far as the
// next block needs, one mprotect() per step, each holding the process's
// memory map against every other thread's page faults. So no 2 MB of a
// thread heap were ever writable at once, and none could take a huge page:
// decoding the big folder's stores on the pool threads took some 30 000
// steps and 50 000 faults of 4 KiB (one arena, in its marked room: 2 000
// faults), and its window was filled twice as late as with one arena.
//
// With the heap's top pad as large as a thread heap, glibc makes each thread
// heap writable in one piece; the threads that decode then mark their heaps
// for huge pages. Writable room costs no memory until it is used; a touched
// huge page is resident as a whole, which raises the peak of a large load.
// glibc keeps the pad free at a heap's top when it trims, so the pad is that
// large only until the first load ends and while a load runs (Laden).
class HeapWachstum {
public:
    // The largest heap glibc gives a thread on 64-bit systems.
    static constexpr int threadHeap = 64 * 1024 * 1024;
    // The largest block glibc's cache of freed blocks per thread keeps on
    // 64-bit systems (its tunable only lowers it); a larger block goes back
    // to the heap it came from when it is freed, whichever thread frees it.
    static constexpr std::size_t fadenCacheHoechstens = 1032;

    // Call first thing in main(), before any thread starts, and after any
    // other setting of the heap. A pad the user set (MALLOC_TOP_PAD_,
    // glibc.malloc.top_pad) stays, and so does glibc's way under a limit on
    // the process's memory. Under a limit on the address space the threads
    // get as many heaps as heapsUnterGrenze() allows, unless the user set
    // the number of heaps. Returns whether the pad is set.
    static bool festlegen();

    // Under a limit on the address space: the room a thread heap's
    // reservation takes and as much again for what it allocates, and the
    // room that stays beyond all of them. Below that every thread shares the
    // main heap, so that what a smaller limit gives (up to heapsErstAb) a
    // larger one gives as well.
    static constexpr qint64 heapSchritt = 2 * qint64(threadHeap);
    static constexpr qint64 heapsErstAb = qint64(512) << 20;
    // How many heaps (the main heap among them) the threads may take with
    // `frei` bytes of address space left: one beyond heapsErstAb for each
    // heapSchritt, at most as many as glibc makes without a limit (eight per
    // core). A load's threads outnumber the cores, and two that decode on
    // one heap wait for each other.
    static int heapsUnterGrenze(qint64 frei, int kerne);

    // Whether the process's address space or data are limited (ulimit -v,
    // ulimit -d). Room made writable or reserved ahead then counts against
    // the limit at once, used or not, and leaves the load too little.
    static bool speicherBegrenzt();

    // How many more threads fit within such a limit: each takes its stack
    // and, with its first block, room for what it allocates, counted as a
    // thread heap (the reservation one takes where the user allows more
    // heaps). Without a limit, as many as asked. A thread the system
    // refuses never runs, and Qt's pool then waits for it for good (at the
    // latest at the program's end).
    static std::size_t neueFaedenBis(std::size_t hoechstens);

    // Marks the heap the calling thread allocates from for huge pages, once
    // per heap, where festlegen() made it writable in one piece. For the pool
    // threads that decode and encode large stores. While a Laden lives, the
    // heap is also noted for the give-back at the end. An arena that outgrows
    // its heap takes a new one, unmarked: a thread that goes on allocating
    // calls this again as it goes (after each element of a large store).
    static void fadenHeapGross();

    // A large load (the stores' files, a sync down): while one lives, thread
    // heaps are made writable in one piece, and a block of 1 MB or more that
    // a heap's top has no room for gets a mapping of its own, which goes
    // back whole at its free (a parser, a document's text: freed below the
    // records the load keeps, it stayed for good). Once the last one ends,
    // the pad goes back to glibc's own and the threshold to 32 MB, and the
    // free memory at the top of each heap the loads' threads marked goes
    // back to the system: with the pad, a thread heap keeps up to a whole
    // heap free for good (a sync down kept some 75 MB more). From then on
    // every heap trims at glibc's own threshold, the main heap's room too. A
    // heap made writable stays so when it gives memory back, so later growth
    // costs no step.
    // The give-back runs on the Nebenbei pool.
    class Laden {
    public:
        Laden();
        ~Laden();
        Laden(const Laden&) = delete;
        Laden& operator=(const Laden&) = delete;
    };
};

} // namespace kx
