#include "base/HeapWachstum.h"
#include "TestOrte.h"
#include "support/HeapKarte.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace kx {
namespace {

struct Lauf {
    int exitCode = -1;
    QString out;
    int beschreibbarMb = -1;
};

Lauf helper(const QString& tunables, const QStringList& argumente)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("MALLOC_TOP_PAD_"));
    if (!tunables.isEmpty())
        env.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KX_HEAP_WACHSTUM_HELPER), argumente);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    Lauf lauf{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    const auto treffer = QRegularExpression(QStringLiteral("beschreibbarMb=(-?\\d+)")).match(lauf.out);
    lauf.beschreibbarMb = treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
    return lauf;
}

// The largest block glibc's thread cache keeps, which the pool's helpers
// are sized beyond: a block made here and freed on another thread stays in
// that thread's cache for its next block of the size, up to the largest;
// a larger one goes back to this thread's heap.
TEST(HeapWachstumTest, GlibcsThreadCacheKeepsNoBlockBeyondItsLargest)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator has no such cache";
    // Through pointers the compiler cannot see into, so that it neither drops
    // the blocks nor decides their comparison itself.
    void* (*volatile nehmen)(std::size_t) = &std::malloc;
    void (*volatile freigeben)(void*) = &std::free;
    const auto imCacheDesFreigebenden = [&](std::size_t groesse) {
        void* block = nehmen(groesse);
        bool wieder = false;
        std::thread([&] {
            const auto adresse = reinterpret_cast<std::uintptr_t>(block);
            freigeben(block);
            void* naechster = nehmen(groesse);
            wieder = reinterpret_cast<std::uintptr_t>(naechster) == adresse;
            freigeben(naechster);
        }).join();
        return wieder;
    };
    EXPECT_TRUE(imCacheDesFreigebenden(HeapWachstum::fadenCacheHoechstens));
    EXPECT_FALSE(imCacheDesFreigebenden(HeapWachstum::fadenCacheHoechstens + 1));
}

// A thread's heap is made writable in one piece, not step by step as its
// blocks come: each step would hold the memory map against every other
// thread's page faults. Only such a heap is marked for huge pages, and only
// for a thread that asks, whatever its cache of freed blocks holds. A block of a parser's size comes from the heap
// where its top has no room: setting the pad would else freeze glibc's
// threshold for blocks of their own mapping at 128 KiB, and every such block
// would be mapped and unmapped alone; after a load the threshold is so again.
// Without the call, with the user's own pad, or under a limit on the
// process's memory, glibc keeps its own way.
TEST(HeapWachstumTest, ThreadHeapIsWritableInOnePiece)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const QString festlegen = QStringLiteral("festlegen");
    const QString gross = QStringLiteral("gross");
    const QString waehrend = QStringLiteral("waehrend");
    const struct {
        const char* fall;
        QString tunables;
        QStringList argumente;
        bool amStueck;
        bool gross;
        bool imHeap;
    } faelle[] = {
        {"festgelegt, während eines Ladens", {}, {festlegen, waehrend}, true, false, true},
        {"festgelegt, Faden mit großen Seiten", {}, {festlegen, gross, waehrend}, true, true, true},
        // What the thread's cache hands out is no sign of its own heap.
        {"festgelegt, großen Seiten, fremde Blöcke im Cache", {}, {festlegen, gross, waehrend, QStringLiteral("fremd")}, true, true, true},
        {"festgelegt, vor dem ersten Laden", {}, {festlegen}, true, false, true},
        {"kein Aufruf", {}, {gross, waehrend}, false, false, false},
        {"Polster vom Benutzer", QStringLiteral("glibc.malloc.top_pad=131072"), {festlegen, gross, waehrend}, false, false, false},
        // Writable room counts against the limit at once, used or not.
        {"Speicher begrenzt", {}, {QStringLiteral("grenze"), festlegen, gross, waehrend}, false, false, false},
    };
    for (const auto& f : faelle) {
        const Lauf lauf = helper(f.tunables, f.argumente);
        ASSERT_EQ(lauf.exitCode, 0) << f.fall;
        ASSERT_GT(lauf.beschreibbarMb, -1) << f.fall << lauf.out.toStdString();
        if (f.amStueck)
            EXPECT_GE(lauf.beschreibbarMb, HeapWachstum::threadHeap / (1024 * 1024) - 1) << f.fall << lauf.out.toStdString();
        else
            EXPECT_LT(lauf.beschreibbarMb, 16) << f.fall << lauf.out.toStdString();
        const QString grosseSeiten = f.gross ? QStringLiteral("ja") : QStringLiteral("nein");
        EXPECT_TRUE(lauf.out.contains(QStringLiteral("grosseSeiten=") + grosseSeiten + u'\n')) << f.fall << lauf.out.toStdString();
        const QString imHeap = f.imHeap ? QStringLiteral("ja") : QStringLiteral("nein");
        EXPECT_TRUE(lauf.out.contains(QStringLiteral("grosserBlockImHeap=") + imHeap + u'\n')) << f.fall << lauf.out.toStdString();
    }
}

// Under a limit on the address space, threads that each reserved a heap of
// their own filled the room to less than a heap, and a larger limit then
// refused a block that a smaller one, too small for any such heap, still
// gave: the larger room must give it wherever the smaller one does. Where
// the room is ample, threads get heaps of their own again: on one shared
// heap the threads that decode a large folder wait for each other.
TEST(HeapWachstumTest, ALargerAddressSpaceGivesWhatASmallerOneGives)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const auto fadenHeaps = [](const QString& aus) {
        const auto treffer = QRegularExpression(QStringLiteral("fadenheaps=(\\d+)")).match(aus);
        return treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
    };
    // 40 MB holds no thread heap; 140 MB held two, and less than the block
    // beside them; 600 MB is less than 512 MB beside one and as much again.
    for (const int raumMb : {40, 140, 600}) {
        const Lauf lauf = helper({}, {QStringLiteral("raum"), QString::number(raumMb)});
        ASSERT_EQ(lauf.exitCode, 0) << raumMb << lauf.out.toStdString();
        EXPECT_TRUE(lauf.out.contains(QStringLiteral("block=ja\n"))) << raumMb << " MB: " << lauf.out.toStdString();
        EXPECT_EQ(fadenHeaps(lauf.out), 0) << raumMb << " MB: " << lauf.out.toStdString();
    }
    const Lauf weit = helper({}, {QStringLiteral("raum"), QStringLiteral("4096")});
    ASSERT_EQ(weit.exitCode, 0) << weit.out.toStdString();
    EXPECT_TRUE(weit.out.contains(QStringLiteral("block=ja\n"))) << weit.out.toStdString();
    EXPECT_EQ(fadenHeaps(weit.out), 4) << "threads on the main heap: " << weit.out.toStdString();
}

// Once a load has ended, what its threads freed at their heaps' tops goes
// back to the system: with the pad of a whole heap, each thread heap kept all
// it had touched for good. Its heap stays writable in one piece for the next
// load.
TEST(HeapWachstumTest, ALoadGivesBackWhatItsThreadsFreed)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const Lauf lauf = helper({}, {QStringLiteral("laden")});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    const auto zahl = [&](const char* name) {
        const auto treffer = QRegularExpression(QString::fromLatin1(name) + QStringLiteral("=(-?\\d+)")).match(lauf.out);
        return treffer.hasMatch() ? treffer.captured(1).toLong() : -1;
    };
    ASSERT_TRUE(lauf.out.contains(QStringLiteral("festgelegt=ja\n"))) << lauf.out.toStdString();
    EXPECT_GE(zahl("waehrendBeschreibbarMb"), HeapWachstum::threadHeap / (1024 * 1024) - 1) << lauf.out.toStdString();
    EXPECT_LT(zahl("gehaltenMb"), 24) << "of 40 to 160 MB touched and freed: " << lauf.out.toStdString();
    EXPECT_GE(zahl("danachBeschreibbarMb"), HeapWachstum::threadHeap / (1024 * 1024) - 1) << lauf.out.toStdString();
}

// A large block a load only passes through (a parser, a document's text)
// goes back when it is freed, though the load's thread had filled its heap
// and the records it keeps afterwards lie above the block, where no trim of
// a heap's top reaches.
TEST(HeapWachstumTest, ALoadsPassingBlockBelowItsRecordsGoesBack)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const Lauf lauf = helper({}, {QStringLiteral("durchgang")});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    ASSERT_TRUE(lauf.out.contains(QStringLiteral("festgelegt=ja\n"))) << lauf.out.toStdString();
    const auto treffer = QRegularExpression(QStringLiteral("ueberDatensaetzenMb=(-?\\d+)")).match(lauf.out);
    ASSERT_TRUE(treffer.hasMatch()) << lauf.out.toStdString();
    // Beside 68 MB of records: their blocks' own overhead, not the 24 MB block.
    EXPECT_LT(treffer.captured(1).toLong(), 12) << lauf.out.toStdString();
}

// A large store's records fill more than one heap of the thread that
// decodes them: glibc goes on in a new heap, and that one is marked for huge
// pages too, not only the heap the thread started in.
TEST(HeapWachstumTest, EveryHeapALargeDocumentsRecordsFillIsMarked)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const Lauf lauf = helper({}, {QStringLiteral("elemente")});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.out.toStdString();
    ASSERT_TRUE(lauf.out.contains(QStringLiteral("festgelegt=ja\n"))) << lauf.out.toStdString();
    const auto treffer = QRegularExpression(QStringLiteral("heaps=(\\d+) ohneGrosseSeiten=(\\d+)")).match(lauf.out);
    ASSERT_TRUE(treffer.hasMatch()) << lauf.out.toStdString();
    ASSERT_GE(treffer.captured(1).toInt(), 2) << "the records must outgrow one heap: " << lauf.out.toStdString();
    EXPECT_EQ(treffer.captured(2).toInt(), 0) << lauf.out.toStdString();
}

// After a burst of work on the pool's threads and on 8 or 50 threads of
// their own, each touching and freeing 20 MB, the process holds little more
// with the program's heap than with glibc's own: no heap keeps what it freed
// at its top (with the pad of a whole heap, or the main heap's room as the
// threshold for trimming, every thread heap kept all of it).
TEST(HeapWachstumTest, ABurstOnManyThreadsLeavesLittleMoreThanGlibcsOwnHeap)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    for (const int faeden : {8, 50}) {
        SCOPED_TRACE(faeden);
        const Lauf eigen = helper({}, {QStringLiteral("schub"), QString::number(faeden)});
        const Lauf programm = helper({}, {QStringLiteral("schub"), QString::number(faeden), QStringLiteral("programm")});
        const auto gehalten = [](const Lauf& lauf) {
            const auto treffer = QRegularExpression(QStringLiteral("gehaltenMb=(-?\\d+)")).match(lauf.out);
            return treffer.hasMatch() ? treffer.captured(1).toLong() : -1;
        };
        ASSERT_EQ(eigen.exitCode, 0) << eigen.out.toStdString();
        ASSERT_EQ(programm.exitCode, 0) << programm.out.toStdString();
        ASSERT_GE(gehalten(eigen), 0) << eigen.out.toStdString();
        EXPECT_LE(gehalten(programm), gehalten(eigen) + 64) << "glibc's own: " << gehalten(eigen) << " MB";
    }
}

} // namespace
} // namespace kx
