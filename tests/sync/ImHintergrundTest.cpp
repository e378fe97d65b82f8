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
TEST(ImHintergrundTest, DecodingThreadHeapIsMarkedForHugePages)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "Ein fremder Allokator hat eigene Heaps";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("MALLOC_TOP_PAD_"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KX_DEKODIER_HEAP_HELPER));
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_TRUE(out.contains(QStringLiteral("festgelegt=ja\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("grosseSeiten=ja\n"))) << out.toStdString();
    const auto heaps = QRegularExpression(QStringLiteral("heaps=(\\d+) markiert=(\\d+)")).match(out);
    ASSERT_TRUE(heaps.hasMatch()) << out.toStdString();
    EXPECT_GE(heaps.captured(1).toInt(), 2) << out.toStdString();
    EXPECT_EQ(heaps.captured(2).toInt(), heaps.captured(1).toInt()) << out.toStdString();
}

} // namespace
} // namespace kx
