/*
 * Builds the project and persons for measuring the rules, relative to a fixed day. Participants
 * and gates come first, then the tasks that refer to them, then feedback on those tasks. At the
 * end the flows are set and evaluated once against the finished data, and the result becomes the
 * stored history. Ids are new on each call; the other random values come from a seeded generator.
 */
#include "support/RegelProjekt.h"

#include "rules/Flows.h"

#include <QDateTime>

#include <algorithm>
#include <random>

namespace kx::bench {

namespace {

// The hour is local time, so the stored moment depends on the time zone of the machine.
Date am(const QDate& tag, int stunde)
{
    return Date::fromDateTime(QDateTime(tag, QTime(stunde, 0)));
}

} // namespace

RegelProjekt regelProjekt()
{
    constexpr int aufgabenAnzahl = RegelProjekt::aufgabenAnzahl;
    constexpr int beteiligteAnzahl = RegelProjekt::beteiligteAnzahl;
    constexpr int rueckmeldungenAnzahl = RegelProjekt::rueckmeldungenAnzahl;
    constexpr int gateAnzahl = RegelProjekt::gateAnzahl;
    constexpr int historie = RegelProjekt::historie;
    std::mt19937 zufall(20251112);
    const auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    // A fixed day instead of the current one keeps the same tasks and gates overdue whenever the
    // bench runs.
    const QDate heute(2025, 11, 12);
    RegelProjekt d;
    d.heute = am(heute, 10);
    Project& p = d.projekt;
    p.id = QStringLiteral("gross");
    p.name = QStringLiteral("Großprojekt");
    p.planungAktiv = true;
    for (int i = 0; i < beteiligteAnzahl; ++i) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        // Surnames repeat every 13 participants: 0 and 13 both get Nachname0. The first name keeps
        // the full names distinct.
        b.name = QStringLiteral("Vorname%1 Nachname%2").arg(i).arg(i * 7 % 13);
        if (i % 2 == 0) {
            Person person;
            person.id = QUuid::createUuid();
            person.name = b.name;
            person.kapazitaetPT = wuerfel(2, 5);
            d.personen.push_back(person);
            b.personId = person.id;
        }
        p.beteiligte.push_back(b);
    }
    for (int g = 0; g < gateAnzahl; ++g) {
        ProjektGate gate;
        gate.id = QUuid::createUuid();
        gate.name = QStringLiteral("G%1").arg(g);
        gate.reihenfolge = g;
        gate.freigegeben = g < 5;
        // Gate 4 is due two days before today and gate 5 five days after, so the released gates
        // are just those whose date has passed.
        gate.zieldatum = am(heute.addDays(7 * g - 30), 12);
        p.gates.push_back(gate);
    }
    for (int k = 0; k < aufgabenAnzahl; ++k) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Aufgabe %1").arg(k);
        a.art = k % 10 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.status = ProjektAufgabe::Status(wuerfel(0, 5));
        a.gateId = p.gates[std::size_t(wuerfel(0, gateAnzahl - 1))].id;
        a.restaufwandPT = wuerfel(0, 20) / 2.0;
        if (wuerfel(0, 2) > 0)
            a.faellig = am(heute.addDays(wuerfel(-60, 60)), 17);
        const Beteiligter& b = p.beteiligte[std::size_t(wuerfel(0, beteiligteAnzahl - 1))];
        // Spreads responsibility evenly over five forms: by id, by assignment, two names in one
        // text, one name, or nobody. The two names may be the same participant.
        switch (wuerfel(0, 4)) {
        case 0: a.verantwortlichId = b.id; break;
        case 1: a.zugewiesenId = b.id; break;
        case 2: a.verantwortlich = b.name + QStringLiteral(" / ") + p.beteiligte[std::size_t(wuerfel(0, beteiligteAnzahl - 1))].name; break;
        case 3: a.verantwortlich = b.name; break;
        default: break; // nobody
        }
        // The first task has no predecessor, and wuerfel(0, -1) would be an invalid range, so k >
        // 0 is tested first.
        if (k > 0 && wuerfel(0, 9) == 0)
            a.prueftFuerId = p.aufgaben[std::size_t(wuerfel(0, k - 1))].id;
        p.aufgaben.push_back(a);
    }
    for (int r = 0; r < rueckmeldungenAnzahl; ++r) {
        Rueckmeldung m;
        m.id = QUuid::createUuid();
        m.aufgabeId = p.aufgaben[std::size_t(wuerfel(0, aufgabenAnzahl - 1))].id;
        m.datum = am(heute.addDays(wuerfel(-90, 0)), wuerfel(8, 18));
        p.rueckmeldungen.push_back(m);
    }
    p.flows = Flows::standardFlows();
    // The ratio rule starts as a copy of the last standard rule and keeps every field not set
    // here. standardFlows() must therefore not be empty.
    Flow ratio = p.flows.back();
    ratio.id = QUuid::createUuid();
    ratio.name = QStringLiteral("Ratio unter 1,2");
    ratio.trigger = Flow::Trigger::ratioUnterSchwelle;
    ratio.aktion = Flow::Aktion::kiAnalyse;
    ratio.schwelle = 1.2;
    p.flows.push_back(ratio);

    // A history as the rules area keeps it: the newest 200 entries.
    std::vector<FlowLauf> laeufe = Flows::laeufe(Flows::auswerten(p, d.personen, d.heute));
    // The minimum lets resize only shorten the list, never pad it with empty runs. The entries at
    // the front are kept.
    laeufe.resize(std::min<std::size_t>(laeufe.size(), historie));
    p.flowLaeufe = laeufe;
    return d;
}


} // namespace kx::bench
