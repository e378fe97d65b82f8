/*
 * Lists the open tasks nobody is responsible for, together with the participants to choose from,
 * and writes the pending choices into the project. The choices live in a map held by the caller
 * and may outlast the state they were made in. Counting, bulk setting and writing therefore each
 * apply the same listing test to the project as it is now.
 */
#include "planning/Zuweisung.h"

#include <algorithm>

namespace kx {

namespace {

bool gelistet(const ProjektAufgabe& a)
{
    return a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabe::Status::abgenommen
        && a.ohneVerantwortlichen();
}

} // namespace

std::vector<const ProjektAufgabe*> Zuweisung::offeneOhne(const Project& projekt)
{
    std::vector<const ProjektAufgabe*> r;
    // The results point into the project's own list, so they hold only while that list is neither
    // resized nor replaced.
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (gelistet(a))
            r.push_back(&a);
    std::ranges::stable_sort(r, {}, &ProjektAufgabe::nummer);
    return r;
}

std::vector<const Beteiligter*> Zuweisung::beteiligte(const Project& projekt)
{
    // Code points of the composed name; UTF-16 units would put characters
    // beyond the basic plane before U+E000…U+FFFF.
    struct Eintrag {
        QList<uint> schluessel;
        const Beteiligter* b;
    };
    std::vector<Eintrag> e;
    e.reserve(projekt.beteiligte.size());
    for (const Beteiligter& b : projekt.beteiligte)
        e.push_back({b.name.normalized(QString::NormalizationForm_C).toUcs4(), &b});
    // Keys are computed once per participant, not at each comparison. Being stable, the sort
    // leaves equal names in stored order.
    std::ranges::stable_sort(e, [](const Eintrag& l, const Eintrag& r) {
        return std::ranges::lexicographical_compare(l.schluessel, r.schluessel);
    });
    std::vector<const Beteiligter*> r;
    r.reserve(e.size());
    for (const Eintrag& x : e)
        r.push_back(x.b);
    return r;
}

qint64 Zuweisung::gewaehlt(const Wahl& wahl, const Project& projekt)
{
    qint64 n = 0;
    // Counts from the listed tasks, not from the map, so leftover entries do not inflate the
    // number.
    for (const ProjektAufgabe* a : offeneOhne(projekt))
        n += wahl.contains(a->id) ? 1 : 0;
    return n;
}

void Zuweisung::alleSetzen(Wahl& wahl, const Project& projekt, const QUuid& beteiligterId)
{
    for (const ProjektAufgabe* a : offeneOhne(projekt))
        wahl[a->id] = beteiligterId;
}

qint64 Zuweisung::uebernehmen(Project& projekt, const Wahl& wahl)
{
    qint64 n = 0;
    for (const auto& [aufgabeId, beteiligterId] : wahl) {
        const auto b = std::ranges::find(projekt.beteiligte, beteiligterId, &Beteiligter::id);
        ProjektAufgabe* a = projekt.aufgabeMitId(aufgabeId);
        // Checked again at the moment of writing; a choice that fails is skipped without a trace
        // in the count, and the map stays unchanged.
        if (b == projekt.beteiligte.end() || !a || !gelistet(*a))
            continue;
        a->verantwortlichId = b->id;
        a->verantwortlich = b->name;
        ++n;
    }
    return n;
}

} // namespace kx
