#pragma once

#include "base/Date.h"

#include <QDate>

namespace kx::Kalendertag {

// Calendar days as the planning computations count them: days of the
// Gregorian calendar in the user's current time zone, Monday to Friday being
// working days. Working on days rather than instants keeps day steps exact
// across daylight-saving changes.

// The local calendar day an instant falls on.
QDate von(const Date& instant);

// The first instant of a day in the local time zone.
Date beginn(const QDate& tag);

bool istArbeitstag(const QDate& tag);

// The Monday-to-Friday days after `nach` up to and including `bis`; 0 when
// `bis` is not later than `nach`.
int arbeitstageNach(const QDate& nach, const QDate& bis);

// The Monday of the ISO week that holds the day.
QDate wochenbeginn(const QDate& tag);

} // namespace kx::Kalendertag
