/*
 * Finds, adds, replaces, moves and removes booked entries inside one project value, and turns them
 * into listing lines and hour sums. Two lookups carry the single-entry operations: aufgabe by task
 * id and eintrag by entry id. The listings and fakturierbarkeit walk the tasks first and the inbox
 * after them. A period listing is filtered per project by gewaehlt in sammle, then passes through
 * auswaehlen, which applies the same filter again and sorts.
 */
#include "time/Zeitbuchung.h"

#include <algorithm>

namespace kx::Zeitbuchung {

namespace {

// The first task with the id; none without an id.
template<class P> auto aufgabe(P& projekt, const std::optional<QUuid>& id) -> decltype(&projekt.aufgaben.front())
{
    if (!id)
        return nullptr;
    const auto it = std::find_if(projekt.aufgaben.begin(), projekt.aufgaben.end(),
                                 [&](const ProjektAufgabe& a) { return a.id == *id; });
    // The pointer leads into projekt.aufgaben, so it holds only until that vector grows, shrinks
    // or is replaced.
    return it == projekt.aufgaben.end() ? nullptr : &*it;
}

template<class Liste> auto eintrag(Liste& liste, const QUuid& id)
{
    return std::find_if(liste.begin(), liste.end(), [&](const Taetigkeit& t) { return t.id == id; });
}

// Ids are not assumed to be unique here: all matches go, while schreibe replaces only the first
// one.
void entferneAlle(std::vector<Taetigkeit>& liste, const QUuid& id)
{
    std::erase_if(liste, [&](const Taetigkeit& t) { return t.id == id; });
}

} // namespace

void lege(const Taetigkeit& neu, const std::optional<QUuid>& aufgabeId, Project& projekt)
{
    if (auto* a = aufgabe(projekt, aufgabeId))
        a->taetigkeiten.push_back(neu);
    else
        projekt.zeitEingang.push_back(neu);
}

std::optional<Taetigkeit> lies(const Zeitort& ort, const Project& projekt)
{
    const std::vector<Taetigkeit>* liste = &projekt.zeitEingang;
    if (ort.aufgabeId) {
        const auto* a = aufgabe(projekt, ort.aufgabeId);
        if (!a)
            return std::nullopt;
        liste = &a->taetigkeiten;
    }
    const auto it = eintrag(*liste, ort.taetigkeitId);
    if (it == liste->end())
        return std::nullopt;
    return *it;
}

void schreibe(const Taetigkeit& neu, const Zeitort& an, Project& projekt)
{
    if (auto* a = aufgabe(projekt, an.aufgabeId)) {
        const auto it = eintrag(a->taetigkeiten, an.taetigkeitId);
        if (it != a->taetigkeiten.end()) {
            *it = neu;
            return;
        }
    }
    // Reached without a task, and also when the task exists but holds no such entry. If the inbox
    // has no match either, nothing is written and the caller gets no sign of it.
    const auto it = eintrag(projekt.zeitEingang, an.taetigkeitId);
    if (it != projekt.zeitEingang.end())
        *it = neu;
}

void loesche(const Zeitort& ort, Project& projekt)
{
    // Unlike in schreibe, an existing task settles the place: the inbox stays untouched even if
    // the task has no such entry.
    if (auto* a = aufgabe(projekt, ort.aufgabeId))
        entferneAlle(a->taetigkeiten, ort.taetigkeitId);
    else
        entferneAlle(projekt.zeitEingang, ort.taetigkeitId);
}

bool ordneZu(const QUuid& taetigkeitId, const QUuid& aufgabeId, Project& projekt)
{
    const auto it = eintrag(projekt.zeitEingang, taetigkeitId);
    if (it == projekt.zeitEingang.end())
        return false;
    // Both ends are looked up before anything moves, so a false result leaves the project
    // unchanged.
    auto* ziel = aufgabe(projekt, aufgabeId);
    if (!ziel)
        return false;
    // Taken out before erase, which destroys this element and invalidates the iterator. The task's
    // list is a different vector, so ziel stays valid.
    Taetigkeit verschoben = std::move(*it);
    projekt.zeitEingang.erase(it);
    ziel->taetigkeiten.push_back(std::move(verschoben));
    return true;
}

double offeneStunden(const Project& projekt)
{
    double summe = 0.0;
    for (const auto& t : projekt.zeitEingang)
        summe += t.stunden;
    return summe;
}

Fakturierbarkeit fakturierbarkeit(const Project& projekt)
{
    Fakturierbarkeit f;
    // The conditional picks the sum itself, not a copy: 2.0 billable and 0.5 other hours end as ja
    // 2.0 and nein 0.5.
    const auto zaehle = [&](const Taetigkeit& t) { (t.fakturierbar ? f.ja : f.nein) += t.stunden; };
    for (const auto& a : projekt.aufgaben)
        std::for_each(a.taetigkeiten.begin(), a.taetigkeiten.end(), zaehle);
    std::for_each(projekt.zeitEingang.begin(), projekt.zeitEingang.end(), zaehle);
    return f;
}

void sammle(const Project& projekt, std::vector<Buchung>& zeilen)
{
    for (const auto& a : projekt.aufgaben)
        for (const auto& t : a.taetigkeiten)
            zeilen.push_back({{projekt.id, a.id, t.id}, t, projekt.name, a.titel});
    for (const auto& t : projekt.zeitEingang)
        zeilen.push_back({{projekt.id, std::nullopt, t.id}, t, projekt.name, std::nullopt});
}

namespace {

bool gewaehlt(const Taetigkeit& t, Date start, Date bis, const std::optional<QUuid>& personId)
{
    // Half-open, so adjoining periods share no entry: with bis on the 8th, an entry dated the 8th
    // belongs to the period that starts there.
    const bool imZeitraum = start <= t.datum && t.datum < bis;
    const bool person = !personId || !t.personId || *t.personId == *personId;
    return imZeitraum && person;
}

} // namespace

void sammle(const Project& projekt, std::vector<Buchung>& zeilen, Date start, Date bis,
            const std::optional<QUuid>& personId)
{
    for (const auto& a : projekt.aufgaben)
        for (const auto& t : a.taetigkeiten)
            if (gewaehlt(t, start, bis, personId))
                zeilen.push_back({{projekt.id, a.id, t.id}, t, projekt.name, a.titel});
    for (const auto& t : projekt.zeitEingang)
        if (gewaehlt(t, start, bis, personId))
            zeilen.push_back({{projekt.id, std::nullopt, t.id}, t, projekt.name, std::nullopt});
}

std::vector<Buchung> auswaehlen(std::vector<Buchung> zeilen, Date start, Date bis, const std::optional<QUuid>& personId)
{
    std::erase_if(zeilen, [&](const Buchung& b) { return !gewaehlt(b.taetigkeit, start, bis, personId); });
    // Latest day first, and within a day the latest created first. Lines equal in both keep the
    // order in which they were collected.
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const Buchung& a, const Buchung& b) {
        if (a.taetigkeit.datum != b.taetigkeit.datum)
            return a.taetigkeit.datum > b.taetigkeit.datum;
        return a.taetigkeit.erstelltAm > b.taetigkeit.erstelltAm;
    });
    return zeilen;
}

size_t qHash(const Zeitort& ort, size_t seed)
{
    // A missing task hashes like the null id, so has_value() is mixed in to keep the two apart, as
    // operator== does.
    return qHashMulti(seed, ort.projektId, ort.aufgabeId.value_or(QUuid()), ort.aufgabeId.has_value(), ort.taetigkeitId);
}

} // namespace kx::Zeitbuchung
