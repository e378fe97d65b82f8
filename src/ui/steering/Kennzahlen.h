#pragma once

#include "ui/kit/Kit.h"
#include "ui/steering/SteuerungsStand.h"

#include <optional>

namespace kx {

// The four key figures of the reporting area, over the internal staff.
struct Kennzahlen {
    int interne = 0;
    std::optional<double> mittlereAuslastung; // mean of the persons' own means; none without capacity
    int ueberlastWochen = 0;
    double abwesenheitsquote = 0;
    int mitSkills = 0;
    int skillEngpaesse = 0;

    static Kennzahlen berechnen(const SteuerungsStand& stand);

    // Red above 1.0, orange from 0.7, else green (also without a mean).
    static Kit::Role auslastungsFarbe(std::optional<double> mittel);
};

// Demand against net capacity of one team over the horizon.
struct Forecast {
    double bedarf = 0;
    double kapazitaet = 0;
    double quote = 0; // 0 without capacity

    static Forecast von(const Arbeitspool::TeamAuslastungsZeile& team);
    // Red above 1.0, orange from 0.85, else green.
    Kit::Role farbe() const;
};

} // namespace kx
