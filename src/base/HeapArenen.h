#pragma once

namespace kx {

// How many heaps (arenas) glibc's malloc keeps for the program's threads.
//
// By default a thread that finds the heaps in use gets one of its own, up to
// eight per core. The stores decode their files on every pool thread at
// once, so each thread grew a fresh heap of its own page by page (a quarter
// of a load's samples in sysmalloc), and memory freed on one heap could not
// serve another. The program keeps one heap, shared by all threads.
class HeapArenen {
public:
    // Call first thing in main(), before any thread starts. A limit the user
    // set (MALLOC_ARENA_MAX, glibc.malloc.arena_max in GLIBC_TUNABLES) stays.
    static void festlegen();
};

} // namespace kx
