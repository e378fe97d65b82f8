#include "planning/Kalendertag.h"

#include <algorithm>

namespace kx::Kalendertag {

namespace {

// Julian day 0 is a Monday, so a day's weekday is its Julian day modulo 7.
qint64 wochentageBisEinschliesslich(qint64 julianDay)
{
    const qint64 tage = julianDay + 1;
    return tage / 7 * 5 + std::min<qint64>(tage % 7, 5);
}

} // namespace

QDate von(const Date& instant)
{
    return instant.toDateTime().date();
}

Date beginn(const QDate& tag)
{
    return Date::fromDateTime(tag.startOfDay());
}

bool istArbeitstag(const QDate& tag)
{
    return tag.dayOfWeek() <= 5;
}

int arbeitstageNach(const QDate& nach, const QDate& bis)
{
    if (bis <= nach)
        return 0;
    return int(wochentageBisEinschliesslich(bis.toJulianDay()) - wochentageBisEinschliesslich(nach.toJulianDay()));
}

QDate wochenbeginn(const QDate& tag)
{
    return tag.addDays(1 - tag.dayOfWeek());
}

} // namespace kx::Kalendertag
