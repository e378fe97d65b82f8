/*
 * Calls work for each index below count, large counts on Qt's global thread pool, and returns once
 * all are done.
 */
#include "stores/RecordList.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace kx {

// Calls may overlap in any order, so work must keep to its own index.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work)
{
    const std::size_t threads = std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    // Small lists are not worth the hand-over to other threads.
    if (count < 64 || threads == 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    // Each block ends where the next begins: 100 items on 8 threads make 32 blocks of 3 or 4.
    const std::size_t blocks = std::min(count, threads * 4);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t b = 0; b < blocks; ++b)
        ranges.emplace_back(count * b / blocks, count * (b + 1) / blocks);
    QtConcurrent::blockingMap(ranges, [&](const std::pair<std::size_t, std::size_t>& range) {
        for (std::size_t i = range.first; i < range.second; ++i)
            work(i);
    });
}

} // namespace kx
