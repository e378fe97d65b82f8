#pragma once

#include <QDateTime>

#include <functional>

namespace kx {

// The one source of "now". Production code asks Clock::now(); tests pin it.
class Clock {
public:
    static QDateTime now();

    // Fixes "now" to the given instant until reset() (tests only).
    static void setFixed(const QDateTime& instant);
    // Lets tests advance a fixed clock.
    static void advance(qint64 milliseconds);
    static void reset();
};

} // namespace kx
