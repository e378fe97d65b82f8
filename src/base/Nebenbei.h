#pragma once

#include "base/Fadenpool.h"

#include <memory>

namespace kx {

// Threads for work nobody waits for (a large record released): on a busy
// machine they must not take the processor from the UI thread between a
// change and its paint. Each job calls nebenbeiLeise() first. Not for work the
// UI thread will want back soon: starved, it would end up doing it itself.
Fadenpool& nebenbeiPool();
// Lowers the weight of the calling pool thread, once per thread; not that of
// a thread that does the work of a refused one.
void nebenbeiLeise();
// Lets go of a hold on a lowered worker of the pool: when it is the last, a
// large record is freed there and not on the calling thread.
void nebenbeiLoslassen(std::shared_ptr<const void> halt);

} // namespace kx
