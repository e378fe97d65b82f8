#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace kx {

// Hands out the indices below a count one at a time to the workers of
// onPoolThreads(); none once all are taken.
using NextIndex = std::function<std::optional<std::size_t>()>;

// The threads of the program's general pool (Fadenpool::allgemein).
std::size_t poolThreads();

// Runs worker(next) on up to `workers` threads at once, the calling thread
// included, and waits for all of them. Each worker takes indices from next()
// until it gets none, so what a worker makes before its loop (a parser, a
// buffer) is its own, and a slow item only holds up the thread it is on.
// Threads the pool cannot give at once are not waited for, and one the
// system refuses does its part on the calling thread. The first exception of a worker stops the others taking indices and
// is thrown again on the calling thread once they are done.
void onPoolThreads(std::size_t workers, std::size_t count, const std::function<void(const NextIndex&)>& worker);

// Runs work(i) for every i below count, a long count on the pool's threads.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace kx
