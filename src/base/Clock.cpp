/*
 * Answers the real time, or a pinned instant while a valid one is set; one mutex guards that
 * instant across threads.
 */
#include "base/Clock.h"

#include <mutex>

namespace kx {

namespace {
std::mutex clockMutex;
QDateTime fixedInstant; // invalid = real time
}

QDateTime Clock::now()
{
    std::lock_guard lock(clockMutex);
    if (fixedInstant.isValid())
        return fixedInstant;
    return QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& instant)
{
    std::lock_guard lock(clockMutex);
    // An invalid instant puts the clock back on real time, as reset() does.
    fixedInstant = instant;
}

void Clock::advance(qint64 milliseconds)
{
    std::lock_guard lock(clockMutex);
    if (fixedInstant.isValid())
        fixedInstant = fixedInstant.addMSecs(milliseconds);
}

void Clock::reset()
{
    std::lock_guard lock(clockMutex);
    fixedInstant = QDateTime();
}

} // namespace kx
