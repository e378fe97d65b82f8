/*
 * Derives the figures and lists of a project's dashboard from its records, each function in one
 * pass of its own and without shared state. The functions differ in which kinds of entry they
 * count, so their totals need not agree. Lists are returned as copies of the records, in stored
 * order except for the decisions, which are sorted by date.
 */
#include "planning/Uebersichtszahlen.h"

#include <algorithm>

namespace kx::Uebersichtszahlen {

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabeStatus;

double tagesbeginn(const QDateTime& jetzt)
{
    // The switch to local time comes first because it can change the day: 23:30 UTC is already the
    // next day at UTC+2, and that day's midnight is the limit.
    const QDateTime lokal = jetzt.toLocalTime();
    return Date::fromDateTime(QDateTime(lokal.date(), QTime(0, 0), lokal.timeZone())).secondsSince2001;
}

} // namespace

Puls puls(const Project& projekt, int meetings, const QDateTime& jetzt)
{
    Puls p;
    const double heute = tagesbeginn(jetzt);
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        const bool offen = a.status != Status::abgenommen;
        // Topics and milestones are left out here, but the overdue figure below counts every kind
        // of entry that is still open.
        if (a.art == Art::task)
            ++(offen ? p.aufgabenOffen : p.abgenommen);
        if (offen && a.faellig && a.faellig->secondsSince2001 < heute)
            ++p.ueberfaellig;
        if (offen && a.art == Art::topic)
            ++p.topicsOffen;
        if (offen && a.art == Art::task && a.ohneVerantwortlichen())
            ++p.ohneVerantwortlichen;
    }
    p.rueckmeldungen = int(projekt.rueckmeldungen.size());
    p.meetings = meetings;
    p.risiken = int(std::count_if(projekt.risiken.begin(), projekt.risiken.end(), [](const ProjektRisiko& r) {
        return r.status == ProjektRisiko::RisikoStatus::offen || r.status == ProjektRisiko::RisikoStatus::eingetreten;
    }));
    return p;
}

Rollup rollup(const Project& projekt)
{
    Rollup r;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (a.art == Art::topic)
            continue;
        // Milestones count here, unlike in the pulse, so gesamt can exceed its open and accepted
        // tasks together.
        ++r.gesamt;
        if (a.status == Status::abgenommen)
            ++r.abgenommen;
        else if (a.status == Status::inTest || a.status == Status::zurAbnahme)
            ++r.wartend;
    }
    return r;
}

std::vector<Entscheidung> entscheidungen(const std::vector<const Session*>& meetings)
{
    std::vector<Entscheidung> out;
    for (const Session* s : meetings) {
        if (!s->analysis)
            continue;
        for (const QString& text : s->analysis->entscheidungen)
            out.push_back({0, s->createdAt, text});
    }
    // Positions are handed out only after this sort, since they number the final order; the 0 set
    // above is a placeholder.
    std::stable_sort(out.begin(), out.end(), [](const Entscheidung& a, const Entscheidung& b) { return a.datum > b.datum; });
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].position = int(i);
    return out;
}

ProzessStand prozessStand(const ProzessInstanz& prozess)
{
    ProzessStand s;
    for (const ProzessPunkt& p : prozess.punkte) {
        if (p.optional)
            continue;
        // Optional points are skipped before any counting, so 3 of 4 mandatory points done give
        // 0.75 however many optional ones are open.
        ++s.pflicht;
        if (p.erledigt)
            ++s.erledigt;
        else if (!s.naechster)
            s.naechster = p;
    }
    s.anteil = s.pflicht > 0 ? double(s.erledigt) / s.pflicht : 0.0;
    return s;
}

std::vector<ProzessInstanz> laufendeProzesse(const Project& projekt)
{
    std::vector<ProzessInstanz> out;
    std::copy_if(projekt.prozesse.begin(), projekt.prozesse.end(), std::back_inserter(out),
                 [](const ProzessInstanz& p) { return !p.abgeschlossen; });
    return out;
}

std::vector<WissensEintrag> absprunge(const Project& projekt)
{
    std::vector<WissensEintrag> out;
    std::copy_if(projekt.wissen.begin(), projekt.wissen.end(), std::back_inserter(out), [](const WissensEintrag& e) {
        return e.art == WissensEintrag::Art::system || e.art == WissensEintrag::Art::ablage;
    });
    return out;
}

} // namespace kx::Uebersichtszahlen
