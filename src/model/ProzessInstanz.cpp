/*
 * Starts a checklist run from a template, measures its progress and stores it as JSON. A new run
 * takes over the template's name and category, then each step becomes a point with its own id, and
 * a step's offset in days becomes a due date counted from the start. Counts and progress are
 * worked out from the points on each call, so no total has to be updated when a point changes.
 */
#include "model/ProzessInstanz.h"

#include <algorithm>
#include <limits>

namespace kx {

namespace {

std::optional<Date> dueDate(const Date& start, qint64 days)
{
    // Past what milliseconds since 1970 can hold there is no date (and Qt's sums would overflow).
    constexpr qint64 longestOffset = std::numeric_limits<qint64>::max() / (qint64(86400) * 1000) - 1;
    if (days > longestOffset || days < -longestOffset)
        return std::nullopt;
    const QDateTime from = start.toDateTime();
    // One calendar day across the spring clock change lasts 23 hours: msecsTo below then gives
    // 82,800,000 and 82,800 seconds are added, not 86,400.
    const QDateTime due = from.addDays(days);
    // Far beyond the calendar's range Qt wraps instead of failing; such a
    // day lands elsewhere and counts as no date.
    if (!from.isValid() || !due.isValid() || due.date() != from.date().addDays(days))
        return std::nullopt;
    // Added as a difference so that the fraction of the start survives.
    return start.addSeconds(double(from.msecsTo(due)) / 1000.0);
}

ProzessPunkt punktAus(const ProzessSchritt& schritt, const Date& start)
{
    ProzessPunkt p;
    p.id = QUuid::createUuid();
    p.titel = schritt.titel;
    p.hinweis = schritt.hinweis;
    p.rolle = schritt.rolle;
    p.optional = schritt.optional;
    // Tests whether an offset is set, not its value: 0 makes the point due at the start itself.
    // Without an offset, or when dueDate finds no date, `faellig` stays empty.
    if (schritt.fristTage)
        p.faellig = dueDate(start, *schritt.fristTage);
    return p;
}

} // namespace

ProzessInstanz ProzessInstanz::aus(const Prozessvorlage& vorlage, const Date& start)
{
    ProzessInstanz run;
    run.id = QUuid::createUuid();
    run.vorlageId = vorlage.id;
    run.name = vorlage.name;
    run.kategorie = vorlage.kategorie;
    run.gestartetAm = start;
    for (const auto& schritt : vorlage.schritte)
        run.punkte.push_back(punktAus(schritt, start));
    return run;
}

int ProzessInstanz::erledigteAnzahl() const
{
    return int(std::count_if(punkte.begin(), punkte.end(), [](const ProzessPunkt& p) { return p.erledigt; }));
}

int ProzessInstanz::pflichtOffen() const
{
    return int(std::count_if(punkte.begin(), punkte.end(),
                             [](const ProzessPunkt& p) { return !p.optional && !p.erledigt; }));
}

double ProzessInstanz::fortschritt() const
{
    // Settled before the loop because it decides whether optional points count. With two of three
    // mandatory points done and one optional point done, the result is 2/3, not 3/4.
    const bool hatPflicht = std::any_of(punkte.begin(), punkte.end(), [](const ProzessPunkt& p) { return !p.optional; });
    int basis = 0;
    int erledigt = 0;
    for (const auto& p : punkte) {
        if (hatPflicht && p.optional)
            continue;
        ++basis;
        erledigt += p.erledigt ? 1 : 0;
    }
    // Only a run without points has a basis of 0; dividing then would give NaN.
    return basis == 0 ? 0.0 : double(erledigt) / double(basis);
}

bool fromJson(const JsonValue& v, ProzessInstanz& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.read("vorlageId", p.vorlageId);
    r.read("name", p.name);
    r.read("kategorie", p.kategorie);
    r.readDateOrNow("gestartetAm", p.gestartetAm);
    r.read("abgeschlossen", p.abgeschlossen);
    r.read("punkte", p.punkte);
    return true;
}

void toJson(JsonWriter& w, const ProzessInstanz& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.writeIfPresent("vorlageId", p.vorlageId);
    o.write("name", p.name);
    o.write("kategorie", p.kategorie);
    o.write("gestartetAm", p.gestartetAm);
    o.write("abgeschlossen", p.abgeschlossen);
    o.write("punkte", p.punkte);
}

} // namespace kx
