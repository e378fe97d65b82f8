#pragma once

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
class HeapWachstum {
public:
    // The largest heap glibc gives a thread on 64-bit systems.
    static constexpr int threadHeap = 64 * 1024 * 1024;

    // Call first thing in main(), before any thread starts, and after any
    // other setting of the heap. A pad the user set (MALLOC_TOP_PAD_,
    // glibc.malloc.top_pad) stays. Returns whether the pad is set.
    static bool festlegen();

    // Marks the heap the calling thread allocates from for huge pages, once
    // per heap, where festlegen() made it writable in one piece. For the pool
    // threads that decode and encode large stores.
    static void fadenHeapGross();
};

} // namespace kx
