/*
 * Runs the holiday, capacity, roll-up and export computations on one fixed sample and compares the
 * results with expected figures. The sample is a team of two with 5.0 per week each, one of them
 * absent in week 1 and at 60 percent in week 2. The utilisation rows are computed once and then
 * feed the roll-up and two of the exports, so an error in them can show in later sections too. The
 * checks use the counting form of the report, which is why run() has to end with ergebnis() and
 * not with abschluss().
 */
#include "selftest/RessourcenDiagnostic.h"

#include "documents/Export.h"
#include "planning/Auslastung.h"
#include "planning/Feiertage.h"
#include "planning/Kalendertag.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

constexpr int wochen = 4;

QDate tag(int monat, int t)
{
    return QDate(2026, monat, t);
}

// A result with too few weeks fails the check instead of being read past its end. The tolerance
// absorbs floating-point rounding, as in 5.0 × 0.6.
bool etwa(const std::vector<double>& werte, size_t woche, double erwartet)
{
    return woche < werte.size() && std::abs(werte[woche] - erwartet) < 0.01;
}

struct Beispiel {
    Team team;
    Person erste;
    Person zweite;
    Date heute;
    Date wochenStart;

    Beispiel()
    {
        // 6 July 2026 is a Monday, and no German public holiday falls in the four weeks from then
        // on, so only the sample's absences can lower the capacity.
        heute = Kalendertag::beginn(tag(7, 6));
        const QDate start = Kalendertag::wochenbeginn(tag(7, 6));
        wochenStart = Kalendertag::beginn(start);
        // The team has to come before the two persons: person() copies `team.id`, and persons made
        // earlier would not carry the id the team ends up with.
        team = Team{.id = QUuid::createUuid(), .name = u"Backend"_s};
        erste = person(u"Jonas"_s);
        zweite = person(u"Marie"_s);
        // Days 7 to 11 from the start are Monday to Friday of week 1, days 14 to 18 those of week
        // 2. `prozent` is the share still available: 0 leaves 5.0 × 0 = 0.0, and 60 leaves 5.0 ×
        // 0.6 = 3.0.
        erste.verfuegbarkeit = {
            Verfuegbarkeit{.id = QUuid::createUuid(), .von = Kalendertag::beginn(start.addDays(7)),
                           .bis = Kalendertag::beginn(start.addDays(11)), .prozent = 0, .art = Verfuegbarkeit::Art::urlaub},
            Verfuegbarkeit{.id = QUuid::createUuid(), .von = Kalendertag::beginn(start.addDays(14)),
                           .bis = Kalendertag::beginn(start.addDays(18)), .prozent = 60, .art = Verfuegbarkeit::Art::teilzeit},
        };
    }

    Person person(const QString& name) const
    {
        return Person{.id = QUuid::createUuid(), .name = name, .typ = Person::Typ::intern, .kapazitaetPT = 5.0, .teamId = team.id};
    }

    QString teamName(const std::optional<QUuid>& id) const { return id && *id == team.id ? team.name : u"Ohne Team"_s; }
};

void feiertage(SelbsttestBericht& b)
{
    b.zeile(u"== Feiertage (NW 2026) =="_s);
    // Two of these dates hang on Easter, 5 April in 2026: Good Friday lies two days before it,
    // Corpus Christi 60 days after it, on 4 June.
    const auto nw = Feiertage::feiertage(2026, u"NW"_s);
    b.zaehle(u"Neujahr 01.01."_s, nw.contains(tag(1, 1)));
    b.zaehle(u"Karfreitag 03.04. (Ostern 05.04.)"_s, nw.contains(tag(4, 3)));
    b.zaehle(u"Tag der Arbeit 01.05."_s, nw.contains(tag(5, 1)));
    b.zaehle(u"Fronleichnam 04.06. (NW)"_s, nw.contains(tag(6, 4)));
    b.zaehle(u"1. Weihnachtstag 25.12."_s, nw.contains(tag(12, 25)));
    b.zaehle(u"Reformationstag NICHT in NW"_s, !nw.contains(tag(10, 31)));
    // 31 October must be missing in NW and present in SN, so a list that ignores the state fails
    // one of the two checks.
    const auto sn = Feiertage::feiertage(2026, u"SN"_s);
    b.zaehle(u"Reformationstag in SN"_s, sn.contains(tag(10, 31)));
    b.zaehle(u"Buß- und Bettag Mi 18.11. (SN)"_s, sn.contains(tag(11, 18)));
}

} // namespace

int RessourcenDiagnostic::run(std::ostream& out)
{
    SelbsttestBericht b(u"ressourcentest"_s, out);
    const Beispiel beispiel;
    feiertage(b);

    b.zeile(u"\n== Netto-Kapazität (Urlaub / Prozent) =="_s);
    const std::vector<Person> personen{beispiel.erste, beispiel.zweite};
    const auto auslastung = Arbeitspool::auslastung({}, personen, QString(), wochen, beispiel.heute);
    // Stays default-constructed when no row carries the person's id; the checks below then run on
    // that empty row.
    Arbeitspool::AuslastungsZeile erste;
    for (const auto& z : auslastung.zeilen)
        if (z.person.id == beispiel.erste.id)
            erste = z;
    b.zaehle(u"Woche 0 voll: Kap 5.0"_s, etwa(erste.kapazitaetProWoche, 0, 5.0));
    b.zaehle(u"Woche 1 Urlaub: Kap 0.0"_s, etwa(erste.kapazitaetProWoche, 1, 0.0));
    b.zaehle(u"Woche 1 Anteil 0"_s, etwa(erste.verfuegbarAnteil, 1, 0.0));
    b.zaehle(u"Woche 2 60 %: Kap 3.0"_s, etwa(erste.kapazitaetProWoche, 2, 3.0));
    b.zaehle(u"Woche 2 Anteil 0.6"_s, etwa(erste.verfuegbarAnteil, 2, 0.6));

    b.zeile(u"\n== Team-Rollup =="_s);
    const auto rollup = Arbeitspool::teamRollup(auslastung.zeilen, {beispiel.team}, wochen);
    // `z.team` is tested before its id is read, as a row may come without a team.
    const auto teamZeile = std::find_if(rollup.begin(), rollup.end(), [&](const auto& z) { return z.team && z.team->id == beispiel.team.id; });
    const bool gefunden = teamZeile != rollup.end();
    b.zaehle(u"Team Backend mit 2 Mitgliedern"_s, gefunden && teamZeile->mitglieder == 2);
    // Without a matching row there is nothing to dereference. The missing team then counts as one
    // failure, and the weekly checks are left out.
    if (gefunden) {
        // The expected values are the members' sums: 5 + 5 = 10 in week 0, 0 + 5 = 5 in week 1 and
        // 3 + 5 = 8 in week 2.
        b.zaehle(u"Team Woche 0: Kap 10.0"_s, etwa(teamZeile->kapazitaetProWoche, 0, 10.0));
        b.zaehle(u"Team Woche 1: Kap 5.0 ("_s + beispiel.erste.name + u" im Urlaub)"_s, etwa(teamZeile->kapazitaetProWoche, 1, 5.0));
        b.zaehle(u"Team Woche 2: Kap 8.0 (3+5)"_s, etwa(teamZeile->kapazitaetProWoche, 2, 8.0));
    }

    b.zeile(u"\n== Export-Stichprobe =="_s);
    const auto teamName = [&](const std::optional<QUuid>& id) { return beispiel.teamName(id); };
    const QString csv = Export::auslastungCSV(auslastung.wochenStart, auslastung.zeilen, teamName);
    // For the reader only: the header and at most two rows. The check below looks at the full
    // text.
    b.zeile(csv.split(u'\n', Qt::SkipEmptyParts).mid(0, 3).join(u'\n'));
    b.zaehle(u"CSV-Kopf korrekt"_s, csv.startsWith(u"Typ,Name,Team,Woche,GeplantPT"));
    const QString report = Export::teamReportMarkdown(auslastung.wochenStart, auslastung.zeilen, rollup, u"NW"_s);
    b.zaehle(u"Report enthält Forecast"_s, report.contains(u"Kapazität vs. Bedarf"));
    b.zaehle(u"Report nennt Team Backend"_s, report.contains(u"Backend"));
    const QString abwesenheiten = Export::abwesenheitCSV(personen, teamName);
    b.zaehle(u"Abwesenheits-CSV listet "_s + beispiel.erste.name + u"s Urlaub"_s, abwesenheiten.contains(u"Urlaub"));
    return b.ergebnis();
}

void RessourcenDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit([](std::ostream& out) { return run(out); });
}

} // namespace kx
