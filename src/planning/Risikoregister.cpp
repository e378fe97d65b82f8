/*
 * Scores risks as probability times impact, sorts the scores into three bands and lists a
 * project's risks with the open ones ahead of the closed.
 */
#include "planning/Risikoregister.h"

#include <algorithm>

namespace kx {

qint64 Risikoregister::score(const ProjektRisiko& risiko)
{
    return risiko.wahrscheinlichkeit * risiko.auswirkung;
}

Risikoregister::Band Risikoregister::band(qint64 score)
{
    // Up to 2 is green, 3 to 5 yellow, 6 and above red. A risk fresh from neuesRisiko() scores 2 *
    // 2 = 4 and starts yellow.
    if (score <= 2)
        return Band::gruen;
    return score <= 5 ? Band::gelb : Band::rot;
}

std::vector<const ProjektRisiko*> Risikoregister::reihenfolge(const Project& projekt)
{
    // The pointers lead into projekt.risiken and dangle once that vector reallocates or the
    // project goes away.
    std::vector<const ProjektRisiko*> r;
    r.reserve(projekt.risiken.size());
    for (const ProjektRisiko& x : projekt.risiken)
        r.push_back(&x);
    std::ranges::stable_sort(r, [](const ProjektRisiko* a, const ProjektRisiko* b) {
        const bool zuA = a->status == ProjektRisiko::RisikoStatus::geschlossen;
        const bool zuB = b->status == ProjektRisiko::RisikoStatus::geschlossen;
        // If just one of the two is closed, the other goes first whatever the scores; within each
        // group the higher score leads, and ties keep the stored order.
        if (zuA != zuB)
            return zuB;
        return score(*a) > score(*b);
    });
    return r;
}

ProjektRisiko Risikoregister::neuesRisiko()
{
    ProjektRisiko r;
    r.id = QUuid::createUuid();
    r.wahrscheinlichkeit = 2;
    r.auswirkung = 2;
    r.status = ProjektRisiko::RisikoStatus::offen;
    r.quelle = QStringLiteral("manuell");
    return r;
}

} // namespace kx
