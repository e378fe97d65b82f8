/*
 * Converts between stored seconds since 2001 and Qt's millisecond times.
 */
#include "base/Date.h"

#include "base/Clock.h"

#include <cmath>

namespace kx {

Date Date::fromDateTime(const QDateTime& dt)
{
    return Date{double(dt.toMSecsSinceEpoch()) / 1000.0 - double(unixOffset)};
}

Date Date::now()
{
    return fromDateTime(Clock::now());
}

QDateTime Date::toDateTime() const
{
    // The cast below truncates, so without rounding a product of 1499.9999 would become 1499.
    const double ms = std::round((secondsSince2001 + double(unixOffset)) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

} // namespace kx
