/*
 * Merges a proposed RACI matrix into the one the project holds now. The proposal counts in
 * positions of the matrix as sent, while the current one may have changed since, so two mappings
 * are made: from the answer to the sent positions it replaces, and from each current row to its
 * sent position. A current row is left out where the two meet; the others are kept behind the new
 * rows.
 */
#include "model/RaciKonsolidierung.h"

#include "model/TextMatch.h"

#include <algorithm>
#include <set>

namespace kx {

namespace {

bool gleicherInhalt(const RACIEintrag& a, const RACIEintrag& b)
{
    return a.aufgabe == b.aufgabe && a.responsible == b.responsible && a.accountable == b.accountable
        && a.consulted == b.consulted && a.informed == b.informed;
}

// The positions of the sent rows that the answer accounts for: sources of
// usable rows and dropped rows. Numbers outside the sent list name nothing.
std::set<std::size_t> ersetztePositionen(const RaciKonsolidierung& k, std::size_t anzahl)
{
    std::set<std::size_t> result;
    // With three rows sent, 0 to 2 count while -1 and 3 are skipped; a number named twice enters
    // the set once.
    const auto nehmen = [&](qint64 nummer) {
        if (nummer >= 0 && static_cast<std::size_t>(nummer) < anzahl)
            result.insert(static_cast<std::size_t>(nummer));
    };
    // The sources of an unusable row do not count: that row never reaches the matrix, so the rows
    // it names would vanish with nothing in their place.
    for (const RaciKonsolidierung::Zeile& z : k.zeilen)
        if (z.brauchbar() && z.quellen)
            std::ranges::for_each(*z.quellen, nehmen);
    for (const RaciKonsolidierung::Entfernt& e : k.entfernt)
        if (e.nummer)
            nehmen(*e.nummer);
    return result;
}

// For each current row the position of the sent row it is, if any.
std::vector<std::optional<std::size_t>> zuordnen(const std::vector<RACIEintrag>& aktuell,
                                                 const std::vector<RACIEintrag>& gesendet)
{
    std::vector<std::optional<std::size_t>> result(aktuell.size());
    std::vector<bool> vergeben(gesendet.size(), false);
    // Ids are matched for all rows before any content is compared. Otherwise an earlier current
    // row with the same texts could take the sent row that belongs to a later one by id. Null ids
    // are left out because they would all equal each other.
    for (std::size_t i = 0; i < aktuell.size(); ++i)
        for (std::size_t j = 0; j < gesendet.size(); ++j)
            if (!vergeben[j] && !aktuell[i].id.isNull() && gesendet[j].id == aktuell[i].id) {
                result[i] = j;
                vergeben[j] = true;
                break;
            }
    for (std::size_t i = 0; i < aktuell.size(); ++i) {
        if (result[i])
            continue;
        for (std::size_t j = 0; j < gesendet.size(); ++j)
            if (!vergeben[j] && gleicherInhalt(gesendet[j], aktuell[i])) {
                result[i] = j;
                vergeben[j] = true;
                break;
            }
    }
    return result;
}

} // namespace

bool RaciKonsolidierung::Zeile::brauchbar() const
{
    return aufgabe && !TextMatch::horizontalGetrimmt(*aufgabe).isEmpty();
}

bool RaciKonsolidierung::hatBrauchbareZeile() const
{
    return std::ranges::any_of(zeilen, &Zeile::brauchbar);
}

std::vector<RACIEintrag> RaciKonsolidierung::matrixNachBestaetigung(const std::vector<RACIEintrag>& aktuell,
                                                                     const std::vector<RACIEintrag>& gesendet) const
{
    std::vector<RACIEintrag> result;
    for (const Zeile& z : zeilen) {
        if (!z.brauchbar())
            continue;
        result.push_back({.id = QUuid::createUuid(),
                          .aufgabe = TextMatch::horizontalGetrimmt(*z.aufgabe),
                          .responsible = z.responsible.value_or(QString()),
                          .accountable = z.accountable.value_or(QString()),
                          .consulted = z.consulted.value_or(QString()),
                          .informed = z.informed.value_or(QString())});
    }
    // Example: A, B and C were sent and one usable row names 0 and 1. The result is the new row,
    // then C; a row D added meanwhile has no sent position and follows too.
    const std::set<std::size_t> ersetzt = ersetztePositionen(*this, gesendet.size());
    const std::vector<std::optional<std::size_t>> herkunft = zuordnen(aktuell, gesendet);
    for (std::size_t i = 0; i < aktuell.size(); ++i)
        if (!herkunft[i] || !ersetzt.contains(*herkunft[i]))
            result.push_back(aktuell[i]);
    return result;
}

} // namespace kx
