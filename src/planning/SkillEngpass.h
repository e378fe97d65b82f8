#pragma once

#include "planning/Arbeitspool.h"

#include "model/Skill.h"

#include <QStringList>

namespace kx::Arbeitspool {

// Demand and capacity of one skill in one project, up to the next target
// date of an unreleased gate. A record exists for every skill with demand.
struct SkillEngpass {
    QUuid skillId;
    QString name;            // catalogue name, "?" when missing; empty before naming
    double nachfragePT = 0;  // remaining effort of the open tasks needing the skill
    double kapazitaetPT = 0; // capacity of the internal team members with the skill
    int traeger = 0;         // internal team members with the skill

    // nachfragePT over kapazitaetPT; infinite without capacity.
    double last() const;

    bool operator==(const SkillEngpass&) const = default;
};

// The skill records, highest load first (equal loads in the order the
// skills were first required), with empty names.
std::vector<SkillEngpass> engpaesse(const Project& projekt, const std::vector<Person>& personen, const Date& heute);

// The same records named from the skill catalogue.
std::vector<SkillEngpass> engpaesse(const Project& projekt, const std::vector<Person>& personen,
                                    const std::vector<Skill>& skills, const Date& heute);

// Where a text goes: a report or prompt is German with a point in its
// figures; a screen follows the interface language (QLocale()).
enum class Ausgabe { bericht, bildschirm };

// Sentences for the project lead: critical gates and gates under the
// project's threshold, in gate order, then required skills nobody has.
QStringList eskalationen(const Project& projekt, const std::vector<Person>& personen,
                         const std::vector<Skill>& skills, const Date& heute, Ausgabe ausgabe = Ausgabe::bericht);
// The same from the gates' criticality the caller has already computed for this day.
QStringList eskalationen(const Project& projekt, const std::vector<GateKritikalitaet>& kritik, const std::vector<Person>& personen,
                         const std::vector<Skill>& skills, const Date& heute, Ausgabe ausgabe);

// How many open tasks of all projects state skill requirements at all.
struct SkillAbdeckung {
    int mitSkills = 0;
    int offen = 0;

    bool operator==(const SkillAbdeckung&) const = default;
};

SkillAbdeckung skillAbdeckung(const std::vector<Project>& projekte);
// The same for one project, without a list that would copy it.
SkillAbdeckung skillAbdeckungVon(const Project& projekt);

} // namespace kx::Arbeitspool
