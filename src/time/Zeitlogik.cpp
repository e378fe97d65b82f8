/*
 * Computes worked time from a run's segments: totals, the cap, the closing of a gap, hours per
 * local day, and the limits for moving the run's start or last end. An open segment is measured up
 * to the jetzt passed in. Day splitting goes through lokalerTag and beginnVon, and tagesSummen
 * adds up what teileAnTagesgrenzen cuts. The two verschiebe functions first ask their Grenzen
 * function for the allowed range and return a changed copy, or nothing when the target lies
 * outside it.
 */
#include "time/Zeitlogik.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kx::Zeitlogik {

namespace {

// Beyond some ten thousand years no calendar day is worth computing; such a
// moment has no local day and a span reaching it is not cut.
constexpr double kalenderGrenzeSekunden = 3.0e11;

double sekunden(Date von, Date bis)
{
    return bis.secondsSince2001 - von.secondsSince2001;
}

Date ende(const Abschnitt& a, Date jetzt)
{
    return a.bis.value_or(jetzt);
}

double dauer(const Abschnitt& a, Date jetzt)
{
    return std::max(0.0, sekunden(a.von, ende(a, jetzt)));
}

std::optional<QDate> lokalerTag(Date moment, const QTimeZone& zone)
{
    const double unix = moment.unixSeconds();
    // Written as a negated "less than" so that NaN is turned away too. The limit also keeps the
    // milliseconds, below 3.0e14, well inside qint64.
    if (!(std::abs(unix) < kalenderGrenzeSekunden))
        return std::nullopt;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::round(unix * 1000.0)), zone);
    if (!local.isValid())
        return std::nullopt;
    return local.date();
}

std::optional<Date> beginnVon(const QDate& tag, const QTimeZone& zone)
{
    // startOfDay gives the first moment that exists on the day, which is later than 00:00 where a
    // clock change skips midnight.
    const QDateTime start = tag.startOfDay(zone);
    if (!start.isValid())
        return std::nullopt;
    return Date::fromDateTime(start);
}

} // namespace

double gearbeitet(const std::vector<Abschnitt>& abschnitte, Date jetzt)
{
    double summe = 0.0;
    for (const auto& a : abschnitte)
        summe += dauer(a, jetzt);
    return summe;
}

std::vector<Abschnitt> gekappt(const std::vector<Abschnitt>& abschnitte, Date jetzt)
{
    double budget = deckelSekunden;
    std::vector<Abschnitt> result;
    for (const auto& a : abschnitte) {
        const double d = dauer(a, jetzt);
        // Segments of 30000 s and 10000 s: the first leaves a budget of 6000 s, so the second is
        // cut 6000 s after its start and all later ones are dropped. A run that fills the cap
        // exactly is kept whole.
        if (d > budget) {
            if (budget > 0)
                result.push_back({a.von, a.von.addSeconds(budget)});
            break;
        }
        result.push_back({a.von, ende(a, jetzt)});
        budget -= d;
    }
    return result;
}

Lueckenschluss schliesseLuecke(const std::vector<Abschnitt>& abschnitte, std::optional<Date> zuletztGesehen, Date jetzt,
                               double toleranz)
{
    // Only an open last segment can be closed. The last sighting must lie after its start, or the
    // segment would end before it began, and a gap of exactly toleranz still counts as no gap.
    const bool schliessen = zuletztGesehen && !abschnitte.empty() && !abschnitte.back().bis
        && sekunden(*zuletztGesehen, jetzt) > toleranz && *zuletztGesehen > abschnitte.back().von;
    if (!schliessen)
        return {abschnitte, false};
    Lueckenschluss result{abschnitte, true};
    result.abschnitte.back().bis = *zuletztGesehen;
    return result;
}

std::optional<Date> tagesbeginn(Date moment, const QTimeZone& zone)
{
    const auto tag = lokalerTag(moment, zone);
    return tag ? beginnVon(*tag, zone) : std::nullopt;
}

std::vector<Tagesanteil> teileAnTagesgrenzen(Date von, Date bis, const QTimeZone& zone)
{
    std::vector<Tagesanteil> teile;
    // Empty and reversed spans give no parts; the negated form also catches NaN.
    if (!(bis > von))
        return teile;
    Date cursor = von;
    while (cursor < bis) {
        const auto tag = lokalerTag(cursor, zone);
        const auto beginn = tag ? beginnVon(*tag, zone) : std::nullopt;
        // The next midnight by the calendar: a day may have 23 or 25 hours.
        const auto grenze = tag ? beginnVon(tag->addDays(1), zone) : std::nullopt;
        // From 22:00 to 01:30 the first part ends at midnight with 2.0 hours and the second has
        // 1.5. The boundary counts only if it lies past the cursor, because otherwise the loop
        // would not advance; without a usable one the rest becomes a single part.
        const Date teilEnde = grenze && *grenze > cursor ? std::min(bis, *grenze) : bis;
        const double stunden = sekunden(cursor, teilEnde) / 3600.0;
        if (stunden > 0)
            teile.push_back({beginn.value_or(cursor), stunden});
        cursor = teilEnde;
    }
    return teile;
}

std::vector<Tagesanteil> tagesSummen(const std::vector<Abschnitt>& abschnitte, Date jetzt, const QTimeZone& zone)
{
    // Keyed by the day's midnight, so parts of different segments on one day add up, and the map's
    // order gives the ascending result.
    std::map<Date, double> proTag;
    for (const auto& a : abschnitte)
        for (const auto& teil : teileAnTagesgrenzen(a.von, ende(a, jetzt), zone))
            proTag[teil.tag] += teil.stunden;
    std::vector<Tagesanteil> summen;
    summen.reserve(proTag.size());
    for (const auto& [tag, stunden] : proTag)
        if (stunden > 0)
            summen.push_back({tag, stunden});
    return summen;
}

std::optional<Bereich> endeGrenzen(const std::vector<Abschnitt>& abschnitte, Date jetzt)
{
    if (abschnitte.empty() || !abschnitte.back().bis)
        return std::nullopt;
    const Abschnitt& letzter = abschnitte.back();
    // Both must lie strictly before now: an end at or after jetzt leaves no room to move it.
    if (!(*letzter.bis < jetzt && letzter.von < jetzt))
        return std::nullopt;
    return Bereich{*letzter.bis, jetzt};
}

std::optional<std::vector<Abschnitt>> verschiebeLetztesEnde(const std::vector<Abschnitt>& abschnitte, Date auf,
                                                            Date jetzt)
{
    // The range starts at the present end, so the end can only stay or move later, up to now.
    const auto bereich = endeGrenzen(abschnitte, jetzt);
    if (!bereich || !bereich->enthaelt(auf))
        return std::nullopt;
    auto result = abschnitte;
    result.back().bis = auf;
    return result;
}

std::optional<Bereich> startGrenzen(const std::vector<Abschnitt>& abschnitte, Date jetzt, const QTimeZone& zone)
{
    if (abschnitte.empty())
        return std::nullopt;
    const Abschnitt& erster = abschnitte.front();
    // For an open first segment this is now; for a closed one its end, or now if that end lies in
    // the future.
    const Date oben = std::min(ende(erster, jetzt), jetzt);
    const auto unten = tagesbeginn(erster.von, zone);
    // The range must have some width, so a run starting exactly at midnight with an end at that
    // same moment has none.
    if (!unten || !(*unten < oben))
        return std::nullopt;
    return Bereich{*unten, oben};
}

std::optional<std::vector<Abschnitt>> verschiebeStart(const std::vector<Abschnitt>& abschnitte, Date auf, Date jetzt,
                                                      const QTimeZone& zone)
{
    const auto bereich = startGrenzen(abschnitte, jetzt, zone);
    if (!bereich || !bereich->enthaelt(auf))
        return std::nullopt;
    auto result = abschnitte;
    result.front().von = auf;
    return result;
}

bool fromJson(const JsonValue& v, Abschnitt& a)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // A failure may leave a partly filled, since "von" is read straight into it before "bis" is
    // checked.
    if (!r.require("von", a.von))
        return false;
    return r.readChecked("bis", a.bis);
}

void toJson(JsonWriter& w, const Abschnitt& a)
{
    JsonObjectWriter o(w);
    o.write("von", a.von);
    o.writeIfPresent("bis", a.bis);
}

} // namespace kx::Zeitlogik
