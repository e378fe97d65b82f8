#pragma once

#include "planning/Arbeitspool.h"

#include "model/Skill.h"

#include <QStringList>

namespace kx::Arbeitspool {

// A task someone could start now, with its urgency score and the reason
// chips behind it.
struct PoolEintrag {
    ProjektAufgabe aufgabe;
    double prioritaet = 0;   // 0 to 250, higher is more urgent
    QStringList gruende;     // German, for prompts and reports
    QStringList gruendeText; // the same in the interface language, for screens

    bool operator==(const PoolEintrag&) const = default;
};

// The ready tasks of a project, most urgent first: planned or offered tasks
// whose prerequisites are accepted and whose gate phase is released.
std::vector<PoolEintrag> pool(const Project& projekt, const std::vector<Person>& personen,
                              const std::vector<Skill>& skills, const Date& heute);

// Every prerequisite is accepted or no longer exists.
bool abhaengigkeitenErfuellt(const ProjektAufgabe& aufgabe, const Project& projekt);

// The phase of the task's gate is released; true without a gate or when the
// gate id names no gate of the project.
bool phaseFreigegeben(const ProjektAufgabe& fuer, const Project& projekt);

} // namespace kx::Arbeitspool
