#include "base/ParallelFor.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kx {
namespace {

// Occupies every thread of the global pool until let go.
class BelegterPool {
public:
    BelegterPool()
    {
        for (int i = 0; i < QThreadPool::globalInstance()->maxThreadCount(); ++i)
            QThreadPool::globalInstance()->start([this] {
                m_begonnen.release();
                m_los.acquire();
            });
        m_begonnen.acquire(QThreadPool::globalInstance()->maxThreadCount());
    }
    ~BelegterPool() { loslassen(); }
    void loslassen()
    {
        if (!m_losgelassen)
            m_los.release(QThreadPool::globalInstance()->maxThreadCount());
        m_losgelassen = true;
        QThreadPool::globalInstance()->waitForDone();
    }

private:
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

} // namespace
} // namespace kx
