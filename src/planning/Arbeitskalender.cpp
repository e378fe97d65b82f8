/*
 * Merges holidays and full absences into blocked ranges once, in the constructor. einsatztage then
 * counts the weekdays of a whole period and subtracts those of each blocked range that reaches
 * into it. Partial absences are not blocked; they only lower the share that verfuegbarkeit gives.
 */
#include "planning/Arbeitskalender.h"

#include "planning/Kalendertag.h"

#include <algorithm>

namespace kx {

namespace {

int wochentage(qint64 von, qint64 bis)
{
    // arbeitstageNach leaves out its start day, so starting one day earlier makes both ends count.
    return Kalendertag::arbeitstageNach(QDate::fromJulianDay(von - 1), QDate::fromJulianDay(bis));
}

// Sorts the ranges and joins those that overlap or touch.
std::vector<std::pair<qint64, qint64>> vereinigt(std::vector<std::pair<qint64, qint64>> bereiche)
{
    std::ranges::sort(bereiche);
    std::vector<std::pair<qint64, qint64>> out;
    for (const auto& b : bereiche) {
        // The + 1 joins neighbours too: 10-12 and 13-15 become 10-15. Without the merge, a holiday
        // within a vacation would be subtracted twice.
        if (!out.empty() && b.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, b.second);
        else
            out.push_back(b);
    }
    return out;
}

} // namespace

Arbeitskalender::Arbeitskalender(const Person& person, const std::set<QDate>& feiertage)
    : m_feiertage(feiertage)
{
    std::vector<std::pair<qint64, qint64>> gesperrt;
    for (const QDate& tag : feiertage)
        gesperrt.emplace_back(tag.toJulianDay(), tag.toJulianDay());
    for (const Verfuegbarkeit& v : person.verfuegbarkeit) {
        const Eintrag e{Kalendertag::von(v.von), Kalendertag::von(v.bis), std::clamp<qint64>(v.prozent, 0, 100) / 100.0};
        if (e.von > e.bis)
            continue; // covers no day
        m_eintraege.push_back(e);
        if (e.anteil <= 0)
            gesperrt.emplace_back(e.von.toJulianDay(), e.bis.toJulianDay());
    }
    m_gesperrt = vereinigt(std::move(gesperrt));
}

bool Arbeitskalender::istFeiertag(const QDate& tag) const
{
    return m_feiertage.contains(tag);
}

double Arbeitskalender::verfuegbarkeit(const QDate& tag) const
{
    double anteil = 1.0;
    for (const Eintrag& e : m_eintraege) {
        if (e.von <= tag && tag <= e.bis)
            anteil = std::min(anteil, e.anteil);
    }
    return anteil;
}

int Arbeitskalender::einsatztage(const QDate& von, const QDate& bis) const
{
    const qint64 a = von.toJulianDay();
    const qint64 b = bis.toJulianDay();
    if (b < a)
        return 0;
    int tage = wochentage(a, b);
    // The ranges are disjoint and ascending, so their ends ascend as well and a binary search can
    // skip those that end before the period.
    auto it = std::ranges::partition_point(m_gesperrt, [&](const auto& g) { return g.second < a; });
    // Each range is cut to the period, so that only days counted above are taken off.
    for (; it != m_gesperrt.end() && it->first <= b; ++it)
        tage -= wochentage(std::max(it->first, a), std::min(it->second, b));
    return tage;
}

} // namespace kx
