#include "ui/steering/SteuerungsStand.h"

#include <QHash>

#include <cmath>
#include <numeric>

namespace kx {

namespace {

bool zaehltAlsEngpass(const Arbeitspool::SkillEngpass& e)
{
    return e.traeger == 0 || (e.kapazitaetPT > 0 && e.nachfragePT / e.kapazitaetPT >= 1.0);
}

std::optional<Beteiligter> zustaendigFuer(const ProjektAufgabe& a, const Project& p)
{
    const std::optional<QUuid> gesucht = a.zugewiesenId ? a.zugewiesenId : a.verantwortlichId;
    if (!gesucht)
        return std::nullopt;
    const auto b = std::ranges::find(p.beteiligte, *gesucht, &Beteiligter::id);
    return b == p.beteiligte.end() ? std::nullopt : std::optional<Beteiligter>(*b);
}

} // namespace

std::optional<QString> SteuerungsStand::ueberlastWarnung(double geplant, double kapazitaet)
{
    if (kapazitaet <= 0 || geplant / kapazitaet <= 1.0)
        return std::nullopt;
    const double prozent = std::trunc(geplant / kapazitaet * 100.0);
    if (!(prozent <= 999999))
        return QStringLiteral("⚠>999999 %");
    return QStringLiteral("⚠%1 %").arg(qint64(prozent));
}

SteuerungsStand SteuerungsStand::berechnen(const Eingabe& e)
{
    SteuerungsStand s;
    s.region = e.region;
    s.wochen = e.wochen;
    // All projects go in; the computation itself skips those without planning.
    std::vector<Project> projekte = e.projekte.toVector();
    s.auslastung = Arbeitspool::auslastung(projekte, e.personen, e.region, e.wochen, e.heute);
    s.teamZeilen = Arbeitspool::teamRollup(s.auslastung.zeilen, e.teams, int(s.auslastung.wochenStart.size()));

    // This week of every pool person, for the overload warnings of the pool
    // rows. Week 0 of the horizon is that week: the computation fills each
    // week on its own, so one week alone gives the same figures.
    const Arbeitspool::Auslastung woche = e.wochen >= 1 ? Arbeitspool::Auslastung{}
                                                        : Arbeitspool::auslastung(projekte, e.personen, e.region, 1, e.heute);
    QHash<QUuid, std::pair<double, double>> dieseWoche;
    for (const auto& z : e.wochen >= 1 ? s.auslastung.zeilen : woche.zeilen)
        if (!dieseWoche.contains(z.person.id) && !z.geplantPT.empty())
            dieseWoche.insert(z.person.id, {z.geplantPT[0], z.kapazitaetProWoche[0]});

    // The copies made for the utilisation serve the skill coverage as well,
    // and the pool gets its room once: projects and pool entries are large.
    std::vector<Project> planung;
    std::size_t aufgaben = 0;
    for (const Project& p : projekte)
        if (p.planungAktiv)
            aufgaben += p.aufgaben.size();
    s.pool.reserve(aufgaben);
    for (std::size_t i = 0; i < e.projekte.size(); ++i) {
        const ProjektPtr& ptr = e.projekte.shared(i);
        const Project& p = *ptr;
        if (!p.planungAktiv)
            continue;
        planung.push_back(std::move(projekte[i]));
        for (auto& status : Arbeitspool::externe(p, e.heute))
            s.externe.push_back({ptr, std::move(status)});
        for (auto& engpass : Arbeitspool::engpaesse(p, e.personen, e.skills, e.heute))
            if (zaehltAlsEngpass(engpass))
                s.engpaesse.push_back({ptr, std::move(engpass)});
        for (auto& eintrag : Arbeitspool::pool(p, e.personen, e.skills, e.heute)) {
            PoolAufgabe zeile{ptr, std::move(eintrag), std::nullopt, std::nullopt};
            zeile.zustaendig = zustaendigFuer(zeile.eintrag.aufgabe, p);
            if (zeile.zustaendig && zeile.zustaendig->personId && dieseWoche.contains(*zeile.zustaendig->personId)) {
                const auto [geplant, kapazitaet] = dieseWoche.value(*zeile.zustaendig->personId);
                zeile.warnung = ueberlastWarnung(geplant, kapazitaet);
            }
            s.pool.push_back(std::move(zeile));
        }
    }
    s.planungsProjekte = int(planung.size());
    s.abdeckung = Arbeitspool::skillAbdeckung(planung);
    s.skillEngpaesse = int(s.engpaesse.size());
    std::ranges::stable_sort(s.externe, [](const Extern& a, const Extern& b) {
        return a.status.stillSeitAT.value_or(0) > b.status.stillSeitAT.value_or(0);
    });
    poolOrdnen(s.pool);
    return s;
}

void SteuerungsStand::poolOrdnen(std::vector<PoolAufgabe>& pool)
{
    // An entry carries a whole task: the places are sorted, and each entry moves once.
    std::vector<std::size_t> ordnung(pool.size());
    std::iota(ordnung.begin(), ordnung.end(), std::size_t(0));
    std::ranges::stable_sort(ordnung, [&pool](std::size_t a, std::size_t b) {
        return pool[a].eintrag.prioritaet > pool[b].eintrag.prioritaet;
    });
    std::vector<PoolAufgabe> geordnet;
    geordnet.reserve(pool.size());
    for (const std::size_t i : ordnung)
        geordnet.push_back(std::move(pool[i]));
    pool = std::move(geordnet);
}

} // namespace kx
