#include "ui/steering/SteuerungsStand.h"

namespace kx {

SteuerungsStand SteuerungsStand::berechnen(const Eingabe& e)
{
    SteuerungsStand s;
    s.region = e.region;
    s.wochen = e.wochen;
    // All projects go in; the computation itself skips those without planning.
    const std::vector<Project> projekte = e.projekte.toVector();
    s.auslastung = Arbeitspool::auslastung(projekte, e.personen, e.region, e.wochen, e.heute);
    s.teamZeilen = Arbeitspool::teamRollup(s.auslastung.zeilen, e.teams, int(s.auslastung.wochenStart.size()));
    std::vector<Project> planung;
    for (const Project& p : projekte)
        if (p.planungAktiv)
            planung.push_back(p);
    s.planungsProjekte = int(planung.size());
    s.abdeckung = Arbeitspool::skillAbdeckung(planung);
    for (const Project& p : planung)
        for (const auto& engpass : Arbeitspool::engpaesse(p, e.personen, e.skills, e.heute))
            if (engpass.traeger == 0 || (engpass.kapazitaetPT > 0 && engpass.nachfragePT / engpass.kapazitaetPT >= 1.0))
                ++s.skillEngpaesse;
    return s;
}

} // namespace kx
