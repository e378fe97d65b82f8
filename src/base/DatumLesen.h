#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace kx::DatumLesen {

// The one reading of a date or time the user typed, whole, in the written
// forms of the interface language: German "21.01.27", "5.1.27",
// "21.01.2027", "210127", "21012027"; English "01/21/27", "1/21/2027",
// "012127"; in both "2027-01-21". The order of day, month and year is the
// locale's short date format's, but for dates written with dots, which put
// the day first in every language. Text that names no real day ("31.02.27") is
// no date: it is never moved onto another one.

enum class Stand {
    gelesen,
    unlesbar,   // no date (or time) at all
    ausserhalb, // a date, but outside the range asked for
};

struct Datum {
    Stand stand = Stand::unlesbar;
    QDate tag; // valid only when read
};

// A year of two digits, or none ("21.1."), means the year that puts the day
// nearest to `heute` within [von, bis].
Datum datum(const QString& text, const QLocale& locale, const QDate& heute, const QDate& von, const QDate& bis);

// A time of day: "16:15", "1615", "16.15", "16", "16:15 Uhr"; with am/pm in any
// language: "4:15 PM", "4:15pm", "415p", "0415pm", "4pm". Without am/pm the
// hours are read as 24-hour time. Seconds ("16:15:42") are read and dropped.
// None when it is no time of day.
std::optional<QTime> uhrzeit(const QString& text, const QLocale& locale);

// A date with a time after it ("21.01.27 16:15", "1/21/27, 4:15 PM"). The
// time may be missing: then `zeit` is invalid and the caller keeps its own.
struct Zeitpunkt {
    Stand stand = Stand::unlesbar;
    QDate tag;
    QTime zeit;
};
Zeitpunkt zeitpunkt(const QString& text, const QLocale& locale, const QDate& heute, const QDate& von, const QDate& bis);

} // namespace kx::DatumLesen
