#pragma once

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/Team.h"
#include "planning/Auslastung.h"
#include "planning/SkillEngpass.h"
#include "stores/RecordList.h"

#include <vector>

namespace kx {

// Everything the sections of the steering view show, computed in one go
// from one snapshot of the stores: the utilisation over the horizon, its
// team roll-up, and the skill figures of the planning projects.
struct SteuerungsStand {
    // What the computation starts from; cheap to copy, safe on another thread.
    struct Eingabe {
        RecordList<Project> projekte; // shares the store's records
        std::vector<Person> personen;
        std::vector<Skill> skills;
        std::vector<Team> teams;
        QString region;
        int wochen = 6;
        Date heute;
    };

    Arbeitspool::Auslastung auslastung;
    std::vector<Arbeitspool::TeamAuslastungsZeile> teamZeilen;
    int planungsProjekte = 0;
    Arbeitspool::SkillAbdeckung abdeckung;
    // Bottlenecks without a bearer, or with demand at or above capacity.
    int skillEngpaesse = 0;
    QString region;
    int wochen = 0;

    static SteuerungsStand berechnen(const Eingabe& eingabe);
};

} // namespace kx
