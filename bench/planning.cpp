// Utilisation of 100 pool persons over 16 weeks with 60 000 open tasks:
// the planning library against a naive day-by-day version of the same rules
// on instants, computed in the same run. Prints both times, their ratio and
// whether the two give the same matrix.
#include "base/Ortszeit.h"
#include "support/Zeitmessung.h"
#include "support/BenchUmgebung.h"
#include "planning/Aufwand.h"
#include "planning/Auslastung.h"
#include "planning/Feiertage.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace {

using kx::bench::medianMs;

using namespace kx;

// Generates one data set around a fixed day, computes the weekly load per person twice from it,
// and compares the two matrices. The naive path spreads the remaining effort of each task over the
// working days up to its deadline, adds the shares up by week, and then works out each person's
// capacity from holidays and absences. Both calculations get the same persons, projects, week
// count and day, so a difference in the matrix comes from the rules alone. A mismatch makes the
// program exit with 1.
constexpr int personenAnzahl = 100;
constexpr int projektAnzahl = 40;
constexpr int aufgabenProProjekt = 1500;
constexpr int wochen = 16;

Date am(const QDate& tag, int stunde)
{
    return Date::fromDateTime(QDateTime(tag, QTime(stunde, 0)));
}

struct Daten {
    std::vector<Project> projekte;
    std::vector<Person> personen;
    Date heute;
};

Daten erzeuge()
{
    std::mt19937 zufall(20250303);
    const auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    // A fixed Wednesday keeps the workload independent of the day the bench runs. The 16 weeks
    // from Monday 10 November 2025 end before 2 March 2026, so the window crosses a year boundary.
    const QDate heute(2025, 11, 12);
    const QStringList regionen{QString(), QStringLiteral("BY"), QStringLiteral("NW"), QStringLiteral("SN"), QStringLiteral("BE")};

    Daten d;
    d.heute = am(heute, 10);
    for (int i = 0; i < personenAnzahl; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i);
        p.typ = i % 10 == 9 ? Person::Typ::kiAgent : Person::Typ::intern;
        // Every seventh person has no stated capacity, which exercises the fallback of one day per
        // working day; the others get 1.0 to 5.0 in half steps.
        p.kapazitaetPT = i % 7 == 0 ? std::nullopt : std::optional<double>(wuerfel(2, 10) / 2.0);
        p.budgetProWoche = 3.0;
        p.regionCode = regionen[i % regionen.size()];
        // Zero to three absences per person. Their ranges may overlap, and 0, 50 or 100 percent
        // covers absent, partly available and fully available.
        for (int k = 0; k < i % 4; ++k) {
            const QDate von = heute.addDays(wuerfel(-20, 100));
            p.verfuegbarkeit.push_back(Verfuegbarkeit{QUuid::createUuid(), am(von, 9), am(von.addDays(wuerfel(0, 14)), 9),
                                                      wuerfel(0, 2) * 50});
        }
        d.personen.push_back(p);
    }
    for (int j = 0; j < projektAnzahl; ++j) {
        Project pr;
        pr.id = QStringLiteral("p%1").arg(j);
        pr.name = pr.id;
        // Projects 0, 10, 20 and 30 are switched off, so 6 000 of the 60 000 tasks must not show
        // up in the result.
        pr.planungAktiv = j % 10 != 0;
        for (const Person& p : d.personen) {
            Beteiligter b;
            b.id = QUuid::createUuid();
            b.name = p.name;
            b.personId = p.id;
            pr.beteiligte.push_back(b);
        }
        for (int g = 0; g < 4; ++g) {
            ProjektGate gate;
            gate.id = QUuid::createUuid();
            gate.reihenfolge = g;
            gate.zieldatum = am(heute.addDays(30 * g + wuerfel(-10, 20)), 12);
            pr.gates.push_back(gate);
        }
        for (int k = 0; k < aufgabenProProjekt; ++k) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            // Tasks name the participant's id, which is new in each project; only personId leads
            // from there back to the pool person.
            a.verantwortlichId = pr.beteiligte[size_t(wuerfel(0, personenAnzahl - 1))].id;
            if (wuerfel(0, 9) > 0)
                a.restaufwandPT = wuerfel(0, 40) / 4.0;
            // About a quarter of the tasks get a due date, a quarter a gate and half neither. Due
            // dates reach from 30 days ago to 180 days ahead, so some are overdue and some lie
            // beyond the window.
            const int ende = wuerfel(0, 3);
            if (ende == 0)
                a.faellig = am(heute.addDays(wuerfel(-30, 180)), 17);
            else if (ende == 1)
                a.gateId = pr.gates[size_t(wuerfel(0, 3))].id;
            pr.aufgaben.push_back(a);
        }
        d.projekte.push_back(pr);
    }
    return d;
}

// The rules as written: instants, start of day, one calendar day at a time.
Arbeitspool::Auslastung naiv(const std::vector<Project>& projekte, const std::vector<Person>& personen, int wochen,
                             const Date& heuteInstant)
{
    const QDateTime heute = heuteInstant.toDateTime().date().startOfDay();
    // Steps back to Monday: on Wednesday, day 3, this adds -2 days. The end computed next is
    // exclusive.
    const QDateTime ersteWoche = heute.addDays(1 - heute.date().dayOfWeek());
    const QDateTime ende = ersteWoche.addDays(7 * wochen);
    Arbeitspool::Auslastung out;
    for (int w = 0; w < wochen; ++w)
        out.wochenStart.push_back(Date::fromDateTime(ersteWoche.addDays(7 * w)));

    QHash<QString, QSet<QDateTime>> feiertage;
    // Holidays are computed once per region and then reused. Callers use the returned reference at
    // once, because a later insert for another region may move the entries of the hash.
    const auto feiertageVon = [&](const Person& p) -> const QSet<QDateTime>& {
        const QString code = p.regionCode;
        if (!feiertage.contains(code)) {
            QSet<QDateTime> set;
            for (int j = heute.date().year(); j <= ende.date().year(); ++j)
                for (const QDate& t : Feiertage::feiertage(j, code))
                    set.insert(t.startOfDay());
            feiertage.insert(code, set);
        }
        return *feiertage.find(code);
    };
    const auto faktor = [](const Person& p, const QDateTime& tag) {
        double f = 1.0;
        for (const Verfuegbarkeit& v : p.verfuegbarkeit) {
            // Both ends of an absence count. Where several cover a day the smallest percentage
            // wins: 50 and 100 give 0.5, and a day without an entry stays at 1.0.
            if (v.von.toDateTime().date().startOfDay() <= tag && tag <= v.bis.toDateTime().date().startOfDay())
                f = std::min(f, std::clamp<qint64>(v.prozent, 0, 100) / 100.0);
        }
        return f;
    };
    const auto arbeitstag = [](const QDateTime& t) { return t.date().dayOfWeek() <= 5; };

    QHash<QUuid, const Person*> nachId;
    for (const Person& p : personen)
        nachId.insert(p.id, &p);
    std::map<QUuid, std::vector<double>> geplant;
    for (const Project& pr : projekte) {
        if (!pr.planungAktiv)
            continue;
        for (const ProjektAufgabe& a : pr.aufgaben) {
            if (a.art != ProjektAufgabe::Art::task || a.status == ProjektAufgabe::Status::abgenommen)
                continue;
            std::vector<QUuid> links;
            for (const Beteiligter& b : pr.zustaendige(a))
                if (b.personId)
                    links.push_back(*b.personId);
            // A task counts only if exactly one of its responsible participants is linked to the
            // pool and that person is among those passed in; with two linked participants it is
            // left out, not split.
            if (links.size() != 1 || !nachId.contains(links[0]))
                continue;
            const Person& p = *nachId.value(links[0]);
            const auto rest = Aufwand::restaufwandPT(a, pr);
            if (rest && *rest <= 0)
                continue;
            // No known remainder counts as one day, unlike a remainder of zero, which was skipped
            // above.
            const double pt = rest.value_or(1.0);
            auto& liste = geplant.try_emplace(p.id, std::vector<double>(size_t(wochen), 0.0)).first->second;
            std::optional<QDateTime> gesetzt;
            if (a.faellig) {
                gesetzt = a.faellig->toDateTime();
            } else if (a.gateId) {
                for (const ProjektGate& g : pr.gates)
                    if (g.id == *a.gateId) {
                        if (g.zieldatum)
                            gesetzt = g.zieldatum->toDateTime();
                        break;
                    }
            }
            // The task's own due date comes before its gate's target date; without either, the
            // work is spread over the next 14 days.
            const QDateTime endeTag = gesetzt ? gesetzt->date().startOfDay() : heute.addDays(14);
            if (gesetzt && endeTag <= heute) {
                liste[0] += pt;
                continue;
            }
            std::vector<QDateTime> tage;
            // Stepping before testing leaves today out and includes the deadline. From Wednesday
            // 12 to Monday 17 November that gives Thursday, Friday and Monday, if no holiday or
            // absence falls on them.
            for (QDateTime t = heute; t < endeTag;) {
                t = t.addDays(1);
                if (arbeitstag(t) && !feiertageVon(p).contains(t) && faktor(p, t) > 0)
                    tage.push_back(t);
            }
            if (tage.empty()) {
                liste[0] += pt;
                continue;
            }
            const double anteil = pt / double(tage.size());
            for (const QDateTime& t : tage) {
                // Days beyond the window are dropped only after the division, so their share
                // vanishes instead of being pushed into the visible weeks.
                if (t < ersteWoche || t >= ende)
                    continue;
                liste[size_t(ersteWoche.daysTo(t) / 7)] += anteil;
            }
        }
    }
    for (const Person& p : personen) {
        Arbeitspool::AuslastungsZeile z{p, geplant.contains(p.id) ? geplant[p.id] : std::vector<double>(size_t(wochen), 0.0), {}, {}};
        for (int w = 0; w < wochen; ++w) {
            if (p.typ == Person::Typ::kiAgent) {
                z.kapazitaetProWoche.push_back(p.budgetProWoche.value_or(0));
                z.verfuegbarAnteil.push_back(1.0);
                continue;
            }
            double tage = 0;
            for (int k = 0; k < 7; ++k) {
                const QDateTime t = ersteWoche.addDays(7 * w + k);
                if (arbeitstag(t) && !feiertageVon(p).contains(t))
                    tage += faktor(p, t);
            }
            // With 4.0 days per week, one holiday and one half day, tage is 3.5: capacity is 0.8 *
            // 3.5 = 2.8 and the available share 0.7.
            z.kapazitaetProWoche.push_back((p.kapazitaetPT ? *p.kapazitaetPT / 5.0 : 1.0) * tage);
            z.verfuegbarAnteil.push_back(tage / 5.0);
        }
        out.zeilen.push_back(z);
    }
    return out;
}

// Rows of both results matched by person; the naive one keeps pool order.
bool gleich(const Arbeitspool::Auslastung& a, const Arbeitspool::Auslastung& b)
{
    // With equal row counts and unique person ids, finding each row of a in b is enough. The
    // luecke counters stay out, as naiv does not fill them.
    if (a.wochenStart != b.wochenStart || a.zeilen.size() != b.zeilen.size())
        return false;
    for (const auto& z : a.zeilen) {
        const auto it = std::ranges::find(b.zeilen, z.person.id, [](const auto& r) { return r.person.id; });
        if (it == b.zeilen.end() || *it != z)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    const Daten d = erzeuge();
    std::printf("Eingabe: %d Personen, %d Wochen, %d Aufgaben in %d Projekten\n", personenAnzahl, wochen,
                projektAnzahl * aufgabenProProjekt, projektAnzahl);

    Arbeitspool::Auslastung schnell, einfach;
    const double eigen = medianMs(7, [&] { schnell = Arbeitspool::auslastung(d.projekte, d.personen, QString(), wochen, d.heute); });
    const double basis = medianMs(3, [&] { einfach = naiv(d.projekte, d.personen, wochen, d.heute); });

    std::printf("kontorix Auslastung: %8s ms (Ziel <= 100 ms)\n", bench::zahl(eigen, 1).constData());
    std::printf("naive Tagesschritte: %8s ms\n", bench::zahl(basis, 1).constData());
    std::printf("Verhältnis kontorix/naiv: %s\n", bench::zahl(eigen / basis, 3).constData());
    std::printf("Ergebnisse gleich: %s (berücksichtigt %d, ohne Planung %d)\n", gleich(schnell, einfach) ? "ja" : "NEIN",
                schnell.luecke.beruecksichtigt, schnell.luecke.ohnePlanung);
    return gleich(schnell, einfach) ? 0 : 1;
}
