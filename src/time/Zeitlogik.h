#pragma once

#include "base/JsonCoding.h"

#include <QTimeZone>

#include <optional>
#include <vector>

namespace kx {

// The arithmetic of one timer run, free of the clock and the system zone:
// "jetzt" and the zone whose midnights cut the days are always passed in.
// A run is a chronological list of worked segments; a pause is the gap
// between two of them.
namespace Zeitlogik {

// No run books more worked time than this.
constexpr double deckelSekunden = 36000.0;

struct Abschnitt {
    Date von;
    std::optional<Date> bis; // none while the segment runs

    bool operator==(const Abschnitt&) const = default;
};

// The hours of a span that fall on one local day; tag is that day's midnight.
struct Tagesanteil {
    Date tag;
    double stunden = 0.0;

    bool operator==(const Tagesanteil&) const = default;
};

// A closed range: both bounds are allowed values.
struct Bereich {
    Date von;
    Date bis;

    bool enthaelt(Date d) const { return von <= d && d <= bis; }
    bool operator==(const Bereich&) const = default;
};

struct Lueckenschluss {
    std::vector<Abschnitt> abschnitte;
    bool gekappt = false;
};

// Worked seconds: every segment up to its end (an open one up to jetzt), negative ones as 0.
double gearbeitet(const std::vector<Abschnitt>& abschnitte, Date jetzt);

// Closed segments holding at most the first ten hours of work.
std::vector<Abschnitt> gekappt(const std::vector<Abschnitt>& abschnitte, Date jetzt);

// After a restart that came too late, ends the open segment at the moment
// the run was last seen alive.
Lueckenschluss schliesseLuecke(const std::vector<Abschnitt>& abschnitte, std::optional<Date> zuletztGesehen, Date jetzt,
                               double toleranz);

// The span cut at the local midnights of the zone, in order; empty parts dropped.
std::vector<Tagesanteil> teileAnTagesgrenzen(Date von, Date bis, const QTimeZone& zone);

// Hours per local day over all segments, ascending by day.
std::vector<Tagesanteil> tagesSummen(const std::vector<Abschnitt>& abschnitte, Date jetzt, const QTimeZone& zone);

// Midnight that begins the local day of the moment.
std::optional<Date> tagesbeginn(Date moment, const QTimeZone& zone);

// Where the last segment's end may go while the run is paused: from its end up to now.
std::optional<Bereich> endeGrenzen(const std::vector<Abschnitt>& abschnitte, Date jetzt);
std::optional<std::vector<Abschnitt>> verschiebeLetztesEnde(const std::vector<Abschnitt>& abschnitte, Date auf,
                                                            Date jetzt);

// Where the run's start may go: not before the midnight of its own day and
// not past the first segment's end (or now).
std::optional<Bereich> startGrenzen(const std::vector<Abschnitt>& abschnitte, Date jetzt, const QTimeZone& zone);
std::optional<std::vector<Abschnitt>> verschiebeStart(const std::vector<Abschnitt>& abschnitte, Date auf, Date jetzt,
                                                      const QTimeZone& zone);

// Read strictly: "von" is required; "bis" may be missing or null, but not of another type.
bool fromJson(const JsonValue& v, Abschnitt& a);
void toJson(JsonWriter& w, const Abschnitt& a);

} // namespace Zeitlogik

} // namespace kx
