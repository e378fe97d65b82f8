/*
 * Fills one large project in memory, along with the persons its participants link to. Participants
 * and gates come first because the tasks refer to them by index, then dependencies and bookings
 * are spread over the finished task list. Amounts and choices come from a seeded generator or from
 * the loop index, while the ids come from QUuid::createUuid() and differ between calls.
 */
#include "support/GrossProjekt.h"

#include <array>
#include <random>

namespace kx::bench {

GrossProjekt grossProjekt()
{
    std::mt19937 zufall(20260314);
    const auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    GrossProjekt g;
    Project& p = g.projekt;
    p.id = QStringLiteral("gross");
    p.name = QStringLiteral("Großprojekt");
    p.kuerzel = QStringLiteral("GP");
    p.budgetPT = 4000.0;
    p.standardTagessatz = 950.0;
    p.stundenProTag = 7.5;
    for (int i = 0; i < 60; ++i) {
        Person person;
        person.id = QUuid::createUuid();
        person.name = QStringLiteral("Person %1").arg(i);
        if (i % 3 != 0)
            person.tagessatz = 600.0 + 10 * i;
        g.personen.push_back(person);
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = person.name;
        // Every fifth participant, 12 of 60, stays without a link although a person of the same
        // name is in the pool.
        if (i % 5 != 0)
            b.personId = person.id;
        p.beteiligte.push_back(b);
    }
    for (int i = 0; i < 40; ++i) {
        ProjektGate gate;
        gate.id = QUuid::createUuid();
        gate.name = QStringLiteral("G%1").arg(i + 1);
        gate.reihenfolge = i;
        gate.budgetPT = 100.0;
        p.gates.push_back(gate);
    }
    for (int i = 0; i < 2000; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Aufgabe %1").arg(i);
        // Milestones must fill indices 0 to 199, because the dependency loop below counts on it.
        // Milestone 0 gets tasks 200 to 209 and milestone 1 gets 209 to 218, so neighbours share
        // one task; the last one wraps round to task 200.
        a.art = i < 200 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.status = ProjektAufgabe::Status(wuerfel(0, 5));
        a.gateId = p.gates[std::size_t(i % 40)].id;
        if (i % 7 != 0)
            a.aufwandPT = wuerfel(1, 40) / 2.0;
        if (i % 4 == 0)
            a.restaufwandPT = wuerfel(0, 20) / 2.0;
        if (a.art == ProjektAufgabe::Art::milestone)
            a.budgetPT = 30.0;
        static const std::array kategorien{QStringLiteral("Konzept"), QStringLiteral("Umsetzung"), QStringLiteral("Test"),
                                           QStringLiteral("Doku"), QString()};
        a.kategorie = kategorien[std::size_t(i % 5)];
        const Beteiligter& b = p.beteiligte[std::size_t(wuerfel(0, 59))];
        (i % 2 == 0 ? a.zugewiesenId : a.verantwortlichId) = b.id;
        p.aufgaben.push_back(a);
    }
    // Every milestone gets ten dependants among the ordinary tasks.
    for (int m = 0; m < 200; ++m)
        for (int k = 0; k < 10; ++k)
            p.aufgaben[std::size_t(200 + (m * 9 + k) % 1800)].abhaengigkeiten.push_back(p.aufgaben[std::size_t(m)].id);
    // Four bookings per task on average, at random, so a task may have none. Each is 0.25 to 8
    // hours in quarter hours.
    for (int i = 0; i < 8000; ++i) {
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.stunden = wuerfel(1, 32) / 4.0;
        p.aufgaben[std::size_t(wuerfel(0, 1999))].taetigkeiten.push_back(t);
    }
    return g;
}


} // namespace kx::bench
