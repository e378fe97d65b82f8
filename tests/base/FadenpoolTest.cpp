#include "TestOrte.h"
#include "support/HeapKarte.h"
#include "support/ProgramRun.h"


#include <gtest/gtest.h>

namespace kx {
namespace {

// The system refuses every thread (no address space for a stack): Qt is
// asked for one once, not once per piece of work (each refusal used to set
// a Qt pool aside and make the next one), every piece runs once on the
// caller, and once threads can be had again the pool uses them and ends.
TEST(Fadenpool, WhileTheSystemRefusesThreadsQtIsNotAskedAgainAndAllWorkRunsOnce)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "a sanitizer makes threads through a definition of its own, where no refusal is counted";
    const test::ProgramResult helper = test::runExecutable(QStringLiteral(KX_POOL_OHNE_FADEN_HELPER), {QStringLiteral("starten")});
    ASSERT_FALSE(helper.timedOut) << "the pool waited for a thread that never started";
    EXPECT_TRUE(helper.finished) << "the helper crashed";
    EXPECT_EQ(helper.exitCode, 0) << helper.err.toStdString();
    const QString& aus = helper.out;
    const QStringList teile = aus.trimmed().split(u' ');
    ASSERT_EQ(teile.size(), 3) << aus.toStdString();
    ASSERT_TRUE(teile[0].startsWith(u"qt=")) << aus.toStdString();
    EXPECT_LE(teile[0].mid(3).toInt(), 2) << aus.toStdString();
    EXPECT_EQ(teile[1], QStringLiteral("einmal=300"));
    EXPECT_EQ(teile[2], QStringLiteral("danach=faden"));
}

} // namespace
} // namespace kx
