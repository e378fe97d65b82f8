#pragma once

#include "planning/Arbeitspool.h"

#include "model/Team.h"

namespace kx::Arbeitspool {

// One pool person's weeks: open work planned on the person against the net
// capacity after weekends, public holidays and absences. One element per
// week of the horizon in each list.
struct AuslastungsZeile {
    Person person;
    std::vector<double> geplantPT;
    std::vector<double> kapazitaetProWoche;
    std::vector<double> verfuegbarAnteil; // share of a five-day week; 1.0 for AI agents

    bool operator==(const AuslastungsZeile&) const = default;
};

// Where every open task of the given projects went: into the matrix, or
// why not. Each open task is counted exactly once.
struct AuslastungLuecke {
    int beruecksichtigt = 0; // tied to exactly one pool person
    int ohnePlanung = 0;     // the project's planning module is off
    int ohnePoolLink = 0;    // responsible participants exist, none linked to a given person
    int mehrdeutig = 0;      // several linked to given persons
    int ohneZuordnung = 0;   // no responsible participant at all

    bool operator==(const AuslastungLuecke&) const = default;
};

// The sum of a team's internal members; without team for the persons who
// have none or whose team is unknown.
struct TeamAuslastungsZeile {
    std::optional<Team> team;
    std::vector<double> geplantPT;
    std::vector<double> kapazitaetProWoche;
    int mitglieder = 0;

    // The team's id, or the nil UUID without team.
    QUuid id() const;

    bool operator==(const TeamAuslastungsZeile&) const = default;
};

struct Auslastung {
    std::vector<Date> wochenStart; // first instant of each week's Monday
    std::vector<AuslastungsZeile> zeilen;
    AuslastungLuecke luecke;
};

// The utilisation of every pool person over `wochen` ISO weeks from the week
// holding today. `region` is the pool's holiday region for persons without
// one of their own. Rows: internal staff before AI agents, each by name.
// A horizon below one week yields no week starts and rows with empty lists.
Auslastung auslastung(const std::vector<Project>& projekte, const std::vector<Person>& personen,
                      const QString& region, int wochen, const Date& heute);

// The internal rows summed per team, sorted by team name, then the row of
// the persons without a team.
std::vector<TeamAuslastungsZeile> teamRollup(const std::vector<AuslastungsZeile>& zeilen,
                                             const std::vector<Team>& teams, int wochen);

} // namespace kx::Arbeitspool
