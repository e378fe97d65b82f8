/*
 * Checks that a pool job which calls nebenbeiLeise() gets a higher nice value, meaning less
 * weight, while the calling thread keeps its own.
 */
#include "base/Nebenbei.h"

#include <QThreadPool>

#include <atomic>
#include <cerrno>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace kx {
namespace {

int eigeneGewichtung()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

TEST(Nebenbei, JobsRunAtLowWeightAndLeaveTheCallingThreadAsItIs)
{
    const int hier = eigeneGewichtung();
    if (hier >= 19)
        GTEST_SKIP() << "already at the lowest weight";
    for (int i = 0; i < 4; ++i) {
        // Starts at the caller's value, so a job that never ran fails the comparison too.
        std::atomic<int> dort = hier;
        nebenbeiPool().starten([&dort] {
            nebenbeiLeise();
            dort = eigeneGewichtung();
        });
        nebenbeiPool().warten();
        EXPECT_GT(dort.load(), hier) << i;
    }
    EXPECT_EQ(eigeneGewichtung(), hier);
}

} // namespace
} // namespace kx
