/*
 * Condenses the planning state into the figures and colours that the reporting widgets show.
 * Kennzahlen goes through the internal persons week by week, while Forecast adds up one team's
 * weeks. Both guard their divisions, so missing capacity gives no mean or a quota of 0.
 */
#include "ui/steering/Kennzahlen.h"

#include <numeric>

namespace kx {

Kennzahlen Kennzahlen::berechnen(const SteuerungsStand& stand)
{
    Kennzahlen k;
    const std::size_t wochen = stand.auslastung.wochenStart.size();
    std::vector<double> mittel;
    double abwesendSumme = 0;
    for (const auto& z : stand.auslastung.zeilen) {
        if (z.person.typ != Person::Typ::intern)
            continue;
        ++k.interne;
        double summe = 0;
        int gezaehlt = 0;
        double abwesend = 0;
        for (std::size_t w = 0; w < wochen; ++w) {
            // Counted before the capacity check, so a week without capacity still adds to the
            // absence. Capacities 5, 5, 0 with 6, 2, 3 planned give quotas 1.2 and 0.4, a mean of
            // 0.8 and one overload week.
            abwesend += 1.0 - z.verfuegbarAnteil[w];
            if (z.kapazitaetProWoche[w] <= 0)
                continue;
            const double quote = z.geplantPT[w] / z.kapazitaetProWoche[w];
            summe += quote;
            ++gezaehlt;
            if (quote > 1.0)
                ++k.ueberlastWochen;
        }
        if (gezaehlt > 0)
            mittel.push_back(summe / gezaehlt);
        if (wochen > 0)
            abwesendSumme += abwesend / double(wochen);
    }
    // Each person weighs the same whatever their capacity; those without any are left out here but
    // still count in the absence rate.
    if (!mittel.empty())
        k.mittlereAuslastung = std::accumulate(mittel.begin(), mittel.end(), 0.0) / double(mittel.size());
    if (k.interne > 0)
        k.abwesenheitsquote = abwesendSumme / k.interne;
    k.mitSkills = stand.abdeckung.mitSkills;
    k.skillEngpaesse = stand.skillEngpaesse;
    return k;
}

Kit::Role Kennzahlen::auslastungsFarbe(std::optional<double> mittel)
{
    if (!mittel)
        return Kit::Role::green;
    if (*mittel > 1.0)
        return Kit::Role::red;
    if (*mittel >= 0.7)
        return Kit::Role::orange;
    return Kit::Role::green;
}

Forecast Forecast::von(const Arbeitspool::TeamAuslastungsZeile& team)
{
    Forecast f;
    // Summed over the horizon, so weeks offset each other: 8 and 2 planned against 5 and 5 give a
    // quota of 1.0.
    f.bedarf = std::accumulate(team.geplantPT.begin(), team.geplantPT.end(), 0.0);
    f.kapazitaet = std::accumulate(team.kapazitaetProWoche.begin(), team.kapazitaetProWoche.end(), 0.0);
    f.quote = f.kapazitaet > 0 ? f.bedarf / f.kapazitaet : 0.0;
    return f;
}

Kit::Role Forecast::farbe() const
{
    if (quote > 1.0)
        return Kit::Role::red;
    if (quote >= 0.85)
        return Kit::Role::orange;
    return Kit::Role::green;
}

} // namespace kx
