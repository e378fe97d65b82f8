#include "base/Fadenpool.h"
#include "base/ParallelFor.h"
#include "TestOrte.h"
#include "support/ProgramRun.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace kx {
namespace {

// Occupies every thread of the pool parallel runs use until let go.
class BelegterPool {
public:
    BelegterPool()
    {
        for (int i = 0; i < m_threads; ++i)
            Fadenpool::allgemein().starten([this] {
                m_begonnen.release();
                m_los.acquire();
            });
        m_begonnen.acquire(m_threads);
    }
    ~BelegterPool() { loslassen(); }
    void loslassen()
    {
        if (!m_losgelassen)
            m_los.release(m_threads);
        m_losgelassen = true;
        Fadenpool::allgemein().warten();
    }

private:
    const int m_threads = Fadenpool::allgemein().hoechstens();
    QSemaphore m_begonnen;
    QSemaphore m_los;
    bool m_losgelassen = false;
};

// The caller never waits for a thread the pool cannot give: with the pool
// held to the end, the run ends on the caller's thread alone.
TEST(ParallelFor, NeverWaitsForAThreadThePoolCannotGive)
{
    BelegterPool pool;
    std::vector<int> getan(100);
    const auto caller = std::this_thread::get_id();
    bool nurDerAufrufer = true;
    onPoolThreads(4, getan.size(), [&](const NextIndex& next) {
        while (const auto i = next()) {
            nurDerAufrufer = nurDerAufrufer && std::this_thread::get_id() == caller;
            ++getan[*i];
        }
    });
    EXPECT_TRUE(nurDerAufrufer);
    EXPECT_EQ(std::count(getan.begin(), getan.end(), 1), 100);
}

// A thread the system refuses (memory is short) is never waited for: the
// pool starts none and does not say so.
TEST(ParallelFor, ARunEndsWhenThePoolsThreadsNeverStart)
{
    const test::ProgramResult helper = test::runExecutable(QStringLiteral(KX_POOL_OHNE_FADEN_HELPER), {},
                                                           QProcessEnvironment::systemEnvironment(), 20000);
    ASSERT_FALSE(helper.timedOut) << "the run waited for threads that never started";
    EXPECT_EQ(helper.exitCode, 0);
    EXPECT_EQ(helper.out, QStringLiteral("erledigt=1000\n"));
}

// What a worker on a pool thread throws (memory that ran out) ends the run
// on the calling thread once every worker has left; the others take no
// more items, and the process goes on.
TEST(ParallelFor, AWorkersExceptionReachesTheCallerAfterTheOthersStopped)
{
    const auto caller = std::this_thread::get_id();
    std::atomic<int> genommen = 0;
    std::atomic<int> laufend = 0;
    QSemaphore geworfen;
    const auto lauf = [&] {
        onPoolThreads(4, 100000, [&](const NextIndex& next) {
            ++laufend;
            if (std::this_thread::get_id() == caller && geworfen.tryAcquire(1, 10000))
                QThread::msleep(200); // a pool thread fails first, and its failure is noted
            while (next()) {
                ++genommen;
                if (std::this_thread::get_id() != caller) {
                    --laufend;
                    geworfen.release();
                    throw std::bad_alloc();
                }
            }
            --laufend;
        });
    };
    EXPECT_THROW(lauf(), std::bad_alloc);
    EXPECT_EQ(laufend, 0) << "every worker has left when the caller sees the failure";
    EXPECT_LT(genommen, 10) << "the others stopped taking items";
}

} // namespace
} // namespace kx
