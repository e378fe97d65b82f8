/*
 * Checks the capacity exports: ISO week labels, CSV lists of utilisation and absences, and a
 * Markdown report on teams. The rows are given as finished numbers, one per week in the order of
 * the weeks passed along, so the tests cover formatting, rounding and thresholds and not the
 * planning behind the numbers. The CSV functions get team names through a callback, here teamName,
 * while the team report takes them from its rows.
 */
#include "documents/Export.h"

#include "planning/Kalendertag.h"
#include "sync/QStringDruck.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using kx::Person;
using kx::Verfuegbarkeit;
using Zeile = kx::Arbeitspool::AuslastungsZeile;
using TeamZeile = kx::Arbeitspool::TeamAuslastungsZeile;
namespace Export = kx::Export;

kx::Date tag(int jahr, int monat, int t)
{
    return kx::Kalendertag::beginn(QDate(jahr, monat, t));
}

// Random for each run but constant within it; teamName and the default team of person() must see
// the same value.
const QUuid backendId = QUuid::createUuid();

QString teamName(const std::optional<QUuid>& id)
{
    return id && *id == backendId ? u"Backend"_s : u"Ohne Team"_s;
}

Person person(const QString& name, Person::Typ typ = Person::Typ::intern, std::optional<QUuid> team = backendId)
{
    return Person{.id = QUuid::createUuid(), .name = name, .typ = typ, .teamId = team};
}

// Mondays 6, 13 and 20 July 2026 (KW28 to KW30).
const std::vector<kx::Date> wochen{tag(2026, 7, 6), tag(2026, 7, 13), tag(2026, 7, 20)};

class ExportResourcesTest : public kx::test::IsolatedTest {};

TEST_F(ExportResourcesTest, WeekLabelsFollowIsoWeeks)
{
    EXPECT_EQ(Export::kwLabel(tag(2026, 7, 6)), u"KW28"_s);
    // The Monday of the week that holds Thursday, 1 January 2026, so it already counts as week 1
    // of the new year.
    EXPECT_EQ(Export::kwLabel(tag(2025, 12, 29)), u"KW1"_s);
    // A Friday: the Thursday of its week is 31 December 2026, so the day still belongs to week 53
    // of the old year.
    EXPECT_EQ(Export::kwLabel(tag(2027, 1, 1)), u"KW53"_s);
    EXPECT_EQ(Export::kwLabel(tag(2022, 1, 1)), u"KW52"_s);
}

TEST_F(ExportResourcesTest, UtilisationCsvPerPersonAndWeek)
{
    // The lists hold planned days, net capacity and available share. The halves are exact in
    // binary, so both ways of rounding show: 2.5 of 4 is 62.5 % and prints 63, the share 0.625
    // prints 62, and 0.125 prints 0.12 as an amount but 13 as a percentage.
    const std::vector<Zeile> zeilen{
        {person(u"Eva"_s), {2.0, 1.0, 2.5}, {4.0, 0.0, 4.0}, {1.0, 0.0, 0.625}}, // halves: away from zero, then to even
        {person(u"=Bot"_s, Person::Typ::kiAgent, std::nullopt), {0.125, 0, 0}, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}},
    };
    // In KW29 Eva's capacity is 0, so the utilisation stays empty instead of being divided; the
    // share still prints 0.
    EXPECT_EQ(Export::auslastungCSV(wochen, zeilen, teamName),
              u"Typ,Name,Team,Woche,GeplantPT,NettoKapazitaetPT,Auslastung%,VerfuegbarAnteil%\n"
               "\"Intern\",\"Eva\",\"Backend\",\"KW28\",2.00,4.00,50,100\n"
               "\"Intern\",\"Eva\",\"Backend\",\"KW29\",1.00,0.00,,0\n"
               "\"Intern\",\"Eva\",\"Backend\",\"KW30\",2.50,4.00,63,62\n"
               "\"KI-Agent\",\"'=Bot\",\"Ohne Team\",\"KW28\",0.12,1.00,13,100\n"
               "\"KI-Agent\",\"'=Bot\",\"Ohne Team\",\"KW29\",0.00,1.00,0,100\n"
               "\"KI-Agent\",\"'=Bot\",\"Ohne Team\",\"KW30\",0.00,1.00,0,100"_s);
    EXPECT_EQ(Export::auslastungCSV({}, zeilen, teamName), u"Typ,Name,Team,Woche,GeplantPT,NettoKapazitaetPT,Auslastung%,VerfuegbarAnteil%"_s);
}

TEST_F(ExportResourcesTest, AbsencesByNameThenStart)
{
    // By code point the small b would sort after "Carl"; the expected order ignores case. Her
    // absences are entered latest first and come out by start date.
    Person berta = person(u"berta"_s);
    berta.verfuegbarkeit = {
        Verfuegbarkeit{.von = tag(2026, 8, 3), .bis = tag(2026, 8, 7), .prozent = 0, .art = Verfuegbarkeit::Art::urlaub, .notiz = u"Sommer, \"Meer\""_s},
        Verfuegbarkeit{.von = tag(2026, 7, 1), .bis = tag(2026, 7, 31), .prozent = 60, .art = Verfuegbarkeit::Art::teilzeit},
    };
    Person anton = person(u"Anton"_s, Person::Typ::intern, std::nullopt);
    // prozent is not set and prints as 0.
    anton.verfuegbarkeit = {Verfuegbarkeit{.von = tag(2026, 9, 1), .bis = tag(2026, 9, 2), .art = Verfuegbarkeit::Art::krank}};
    Person carl = person(u"Carl"_s);
    carl.verfuegbarkeit = {Verfuegbarkeit{.von = tag(2026, 5, 4), .bis = tag(2026, 5, 4), .prozent = 50, .art = Verfuegbarkeit::Art::fortbildung}};
    EXPECT_EQ(Export::abwesenheitCSV({carl, berta, person(u"Dora"_s), anton}, teamName),
              u"Name,Team,Art,Von,Bis,Verfuegbar%,Notiz\n"
               "\"Anton\",\"Ohne Team\",\"Krank\",2026-09-01,2026-09-02,0,\"\"\n"
               "\"berta\",\"Backend\",\"Teilzeit/Freistellung\",2026-07-01,2026-07-31,60,\"\"\n"
               "\"berta\",\"Backend\",\"Urlaub\",2026-08-03,2026-08-07,0,\"Sommer, \"\"Meer\"\"\"\n"
               "\"Carl\",\"Backend\",\"Fortbildung\",2026-05-04,2026-05-04,50,\"\""_s);
    // A person without absences gets no row, and if that leaves no rows a note follows the header.
    EXPECT_EQ(Export::abwesenheitCSV({person(u"Dora"_s)}, teamName), u"Name,Team,Art,Von,Bis,Verfuegbar%,Notiz\n(keine Abwesenheiten erfasst)"_s);
}

TEST_F(ExportResourcesTest, ReportWithKeyFiguresTeamWeeksAndCoverage)
{
    const kx::Team backend{.id = backendId, .name = u"Backend"_s};
    // Overload means more than 100 % in at least one week: 4.02 of 4.0 counts, 4.0 of 4.0 does
    // not. The agent at 900 % counts neither there nor among the internal employees.
    const std::vector<Zeile> zeilen{
        {person(u"Voll"_s), {4.0, 4.0, 4.0}, {4.0, 4.0, 4.0}, {1, 1, 1}},     // exactly 100 %: no overload
        {person(u"Über"_s), {0.0, 0.0, 4.02}, {4.0, 4.0, 4.0}, {1, 1, 1}},    // 100.5 % once
        {person(u"Bot"_s, Person::Typ::kiAgent), {9.0, 9.0, 9.0}, {1.0, 1.0, 1.0}, {1, 1, 1}},
    };
    // Coverage uses the sums over all weeks: Backend needs 2+5+4 = 11 and has 4+3+3 = 10, which
    // gives 110 % and a shortage. The reserve mark is there at 59 % and gone at 60 %. Without
    // capacity a dash replaces the percentage. The row without a team is listed but not counted,
    // hence 3 teams from four rows.
    const std::vector<TeamZeile> teams{
        {backend, {2.0, 5.0, 4.0}, {4.0, 3.0, 3.0}, 2},     // 11 of 10: short
        {std::nullopt, {5.9, 0.0, 0.0}, {10.0, 0.0, 0.0}, 1}, // 5.9 of 10: reserve
        {kx::Team{.id = QUuid::createUuid(), .name = u"Sechs"_s}, {6, 0, 0}, {10, 0, 0}, 1},
        {kx::Team{.id = QUuid::createUuid(), .name = u"Leer"_s}, {1, 0, 0}, {0, 0, 0}, 0},
    };
    EXPECT_EQ(Export::teamReportMarkdown(wochen, zeilen, teams, u"nw"_s),
              u"# Ressourcen-Report\n\n"
               "Feiertagsregion: Nordrhein-Westfalen\n"
               "Horizont: KW28 – KW30 (3 Wochen)\n\n"
               "## Kennzahlen\n- Interne Mitarbeiter: 2\n- Teams: 3\n- Mitarbeiter mit Überlast-Woche: 1\n\n"
               "## Team-Auslastung (geplant / Netto-Kapazität)\n\n"
               "| Team | KW28 | KW29 | KW30 |\n|---|---|---|---|\n"
               "| Backend (2) | 2.0/4.0 (50%) | 5.0/3.0 (167%) | 4.0/3.0 (133%) |\n"
               "| Ohne Team (1) | 5.9/10.0 (59%) | 0.0/0.0 (—) | 0.0/0.0 (—) |\n"
               "| Sechs (1) | 6.0/10.0 (60%) | 0.0/0.0 (—) | 0.0/0.0 (—) |\n"
               "| Leer (0) | 1.0/0.0 (—) | 0.0/0.0 (—) | 0.0/0.0 (—) |\n\n"
               "## Kapazität vs. Bedarf (Forecast über den Horizont)\n\n"
               "| Team | Bedarf PT | Netto-Kapazität PT | Deckung |\n|---|---|---|---|\n"
               "| Backend | 11.0 | 10.0 | 110% ⚠ Unterdeckung |\n"
               "| Ohne Team | 5.9 | 10.0 | 59% ⓘ Reserve |\n"
               "| Sechs | 6.0 | 10.0 | 60% |\n"
               "| Leer | 1.0 | 0.0 | — |\n"_s);
}

// A team name is data: a "|" or a line break in it must not break the row.
TEST_F(ExportResourcesTest, TeamNamesKeepTheirTableRows)
{
    const std::vector<TeamZeile> teams{
        {kx::Team{.id = QUuid::createUuid(), .name = u"Bau|Technik\nNord\u2028Süd"_s}, {1.0}, {2.0}, 3},
    };
    // Splitting first makes each match a whole line, so a row broken up by the name would not be
    // found.
    const QStringList zeilen = Export::teamReportMarkdown({wochen.front()}, {}, teams, u"nw"_s).split(u'\n');
    EXPECT_TRUE(zeilen.contains(u"| Bau\\|Technik Nord Süd (3) | 1.0/2.0 (50%) |"_s)) << zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(zeilen.contains(u"| Bau\\|Technik Nord Süd | 1.0 | 2.0 | 50% ⓘ Reserve |"_s)) << zeilen.join(u'\n').toStdString();
}

TEST_F(ExportResourcesTest, ReportOfAnEmptyHorizon)
{
    // With no weeks there is no first or last label, so the horizon line keeps just its dash and
    // the team row just name and head count.
    const QString r = Export::teamReportMarkdown({}, {}, {TeamZeile{}}, QString());
    EXPECT_TRUE(r.contains(u"\nHorizont:  –  (0 Wochen)\n"_s)) << r.toStdString();
    EXPECT_TRUE(r.contains(u"\n| Team |  |\n|---||\n| Ohne Team (0) |\n"_s)) << r.toStdString();
}

} // namespace
