#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx {

// Lets the heap of the program use transparent huge pages.
//
// Loading a large store touches some hundred MB of fresh memory; with 4 KiB
// pages every page costs a fault of its own (on virtual machines several
// microseconds each), which made the page faults, not the parsing, the bulk
// of a load. glibc backs its heap with huge pages only when the tunable
// glibc.malloc.hugetlb=1 is set, and it reads its tunables once, when the
// program starts, so the program starts itself again with the tunable added.
// The restart costs a second load of the program's libraries; it pays only
// for a data folder whose stores are large, so the program asks first.
class HugePageHeap {
public:
    // Stores of this size in all (the JSON files of the data folder's top
    // level) load faster with huge pages by more than the restart costs.
    static constexpr qint64 lohnendeDatenGroesse = 16LL * 1024 * 1024;
    // Whether the stores in `datenOrdner` reach that size. A missing folder
    // or files that are not regular count nothing.
    static bool lohntSich(const QString& datenOrdner);

    // Replaces the running program by itself, started with the same
    // arguments and the tunable added, unless the tunable (or the user's own
    // choice of it) is set already or this start is the restart. Call first
    // thing in main(); returns when no restart happens or the restart fails.
    static void restartWithHugePages(char* argv[]);

    // GLIBC_TUNABLES with the huge page setting added; none when the text
    // names the setting already (a user's explicit choice is kept).
    static std::optional<QByteArray> tunablesWithHugePages(const QByteArray& tunables);

    // Whether this process was started with the huge page setting on. After
    // the restart the environment holds the tunables as they were before.
    // Never where malloc is not glibc's (a sanitizer's allocator, say): the
    // setting has no effect there, and no restart is made for it.
    static bool active();
};

} // namespace kx
