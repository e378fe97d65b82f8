#pragma once

#include <QString>

#include <cstddef>

namespace kx {

// Lets the heap of the program use transparent huge pages.
//
// Loading a large store touches some hundred MB of fresh memory; with 4 KiB
// pages every page costs a fault of its own (on virtual machines several
// microseconds each), which made the page faults, not the parsing, the bulk
// of a load. The kernel backs memory with huge pages where the program asks
// for them. glibc would ask by itself with its tunable glibc.malloc.hugetlb=1,
// but it reads its tunables only when a program starts, and starting the
// program again for it loaded all its libraries twice (on a busy machine a
// sixth of the time to the filled window). So the program asks itself, once
// at start: it grows the heap by the room its stores will need and marks that
// room for huge pages. The room costs no memory until it is used.
class HugePageHeap {
public:
    // Stores of this size in all (the JSON files of the data folder's top
    // level) load faster with huge pages by more than marking costs.
    static constexpr qint64 lohnendeDatenGroesse = 16LL * 1024 * 1024;
    // Whether the stores in `datenOrdner` reach that size. A missing folder
    // or files that are not regular count nothing.
    static bool lohntSich(const QString& datenOrdner);

    // Makes room on the heap for stores of `datenGroesse` bytes and marks it
    // for huge pages. Call first thing in main(), before any thread starts.
    // Does nothing where malloc is not glibc's (a sanitizer's allocator, say),
    // where the user set the heap's tunables or limited the process's memory
    // (the room would take its size of the limit at once), or when the heap
    // cannot grow;
    // returns whether the room is marked.
    static bool vorhalten(qint64 datenGroesse);

    // vorhalten() for the stores in `datenOrdner`, where it pays.
    static void fuerDatenOrdner(const QString& datenOrdner);

    // Whether the heap uses huge pages: marked by vorhalten() or by the
    // user's own glibc.malloc.hugetlb=1.
    static bool active();

    // Asks for huge pages for a fresh block that malloc mapped on its own
    // (one larger than the heap's room takes), before it is first written:
    // the whole 2 MiB pages inside it. A block of some ten MB written at
    // once otherwise costs a fault per 4 KiB page.
    static void grosseSeiten(void* block, std::size_t bytes);

private:
    static bool lohnt(qint64 datenGroesse) { return datenGroesse >= lohnendeDatenGroesse; }
};

} // namespace kx
