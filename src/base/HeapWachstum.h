#pragma once

namespace kx {

// How glibc's heap grows on the program's threads.
//
// A thread that finds the heap in use gets an arena of its own. glibc
// reserves its heap 64 MB at a time but makes it writable only as far as the
// next block needs, one mprotect() per step. Decoding a large store on the
// pool threads took some 30 000 of those steps, and each holds the process's
// memory map against the page faults of every other thread, the UI thread's
// included: the big folder's window was filled twice as late as with one
// arena. With the heap's top pad as large as a thread heap, glibc makes each
// thread heap writable in one piece. Writable room costs no memory until it
// is used; up to that pad of freed memory stays with its arena for the next
// load instead of going back to the system and faulting in again.
class HeapWachstum {
public:
    // The largest heap glibc gives a thread on 64-bit systems.
    static constexpr int threadHeap = 64 * 1024 * 1024;

    // Call first thing in main(), before any thread starts, and after any
    // other setting of the heap. A pad the user set (MALLOC_TOP_PAD_,
    // glibc.malloc.top_pad) stays. Returns whether the pad is set.
    static bool festlegen();
};

} // namespace kx
