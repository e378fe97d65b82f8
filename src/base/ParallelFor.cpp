#include "base/ParallelFor.h"

#include "base/HeapWachstum.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace kx {

std::size_t poolThreads()
{
    return std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
}

void onPoolThreads(std::size_t workers, std::size_t count, const std::function<void(const NextIndex&)>& worker)
{
    std::atomic<std::size_t> taken = 0;
    const NextIndex next = [&]() -> std::optional<std::size_t> {
        const std::size_t i = taken.fetch_add(1, std::memory_order_relaxed);
        return i < count ? std::optional(i) : std::nullopt;
    };
    // tryStart never queues: a pool busy with other work (or with the caller
    // itself) leaves the items to the threads that did start.
    QSemaphore finished;
    int started = 0;
    for (std::size_t w = 1; w < std::min(workers, count); ++w, ++started)
        if (!QThreadPool::globalInstance()->tryStart([&] {
                HeapWachstum::fadenHeapGross();
                worker(next);
                finished.release();
            }))
            break;
    HeapWachstum::fadenHeapGross();
    worker(next);
    finished.acquire(started);
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // Short lists are not worth the hand-over to other threads.
    const std::size_t workers = count < 64 ? 1 : poolThreads();
    onPoolThreads(workers, count, [&](const NextIndex& next) {
        while (const auto i = next())
            work(*i);
    });
}

} // namespace kx
