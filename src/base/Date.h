#pragma once

#include <QDateTime>

#include <compare>

namespace kx {

// A point in time as stored in every data file: seconds since
// 2001-01-01 00:00:00 UTC, fraction kept. Holding the stored number itself
// keeps reading and writing exact to the last digit.
struct Date {
    double secondsSince2001 = 0.0;

    static constexpr qint64 unixOffset = 978307200; // 2001-01-01 in Unix seconds

    static Date fromSeconds(double s) { return Date{s}; }
    static Date fromDateTime(const QDateTime& dt);
    static Date now(); // from Clock

    QDateTime toDateTime() const; // local time zone
    double unixSeconds() const { return secondsSince2001 + unixOffset; }

    Date addSeconds(double s) const { return Date{secondsSince2001 + s}; }

    auto operator<=>(const Date&) const = default;
};

} // namespace kx
