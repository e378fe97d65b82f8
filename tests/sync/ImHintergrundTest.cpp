#include "TestOrte.h"
#include "support/HeapKarte.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The decoding thread grows its heap as the decoding pool threads do: in
// one piece and in huge pages. Growing it a page at a time took that thread
// most of a first sync's time in page faults. Every heap it grows into is
// marked, also once it has freed blocks of other threads' heaps: a first
// sync down of 800 projects left a sixth of its records in small pages.
QString helper(const QStringList& argumente = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("MALLOC_TOP_PAD_"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KX_DEKODIER_HEAP_HELPER), argumente);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("nicht beendet");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("Abbruch: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImHintergrundTest, DecodingThreadHeapIsMarkedForHugePages)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const QString out = helper();
    ASSERT_TRUE(out.contains(QStringLiteral("festgelegt=ja\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("grosseSeiten=ja\n"))) << out.toStdString();
    const auto heaps = QRegularExpression(QStringLiteral("heaps=(\\d+) markiert=(\\d+)")).match(out);
    ASSERT_TRUE(heaps.hasMatch()) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("gewachsen=ja\n"))) << out.toStdString();
    EXPECT_GE(heaps.captured(1).toInt(), 2) << out.toStdString();
    EXPECT_EQ(heaps.captured(2).toInt(), heaps.captured(1).toInt()) << out.toStdString();
}

// A sync down lets its decoding threads' heaps grow by a whole heap at a
// time; once it has ended, what they freed at their tops goes back, as after
// a store load, whichever way the document reached them. Else each kept
// what its largest document touched, for good.
TEST(ImHintergrundTest, ASyncDownsBurstOnTheDecodingThreadsLeavesLittleMoreThanGlibcsOwnHeap)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    const auto gehalten = [](const QString& out) {
        const auto treffer = QRegularExpression(QStringLiteral("gehaltenMb=(-?\\d+)")).match(out);
        return treffer.hasMatch() ? treffer.captured(1).toLong() : -1;
    };
    for (const QString& weg : {QStringLiteral("projekt"), QStringLiteral("personen")}) {
        SCOPED_TRACE(weg.toStdString());
        const QString eigen = helper({QStringLiteral("schub"), weg});
        const QString programm = helper({QStringLiteral("schub"), weg, QStringLiteral("programm")});
        ASSERT_GE(gehalten(eigen), 0) << eigen.toStdString();
        ASSERT_GE(gehalten(programm), 0) << programm.toStdString();
        EXPECT_LE(gehalten(programm), gehalten(eigen) + 64) << "glibc's own: " << gehalten(eigen) << " MB";
    }
}

} // namespace
} // namespace kx
