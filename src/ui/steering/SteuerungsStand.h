#pragma once

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/Team.h"
#include "planning/Auslastung.h"
#include "planning/ExternStatus.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "stores/RecordList.h"

#include <vector>

namespace kx {

// Everything the sections of the steering view show, computed in one go
// from one snapshot of the stores: the utilisation over the horizon, its
// team roll-up, the skill figures, the silent externals, the bottlenecks and
// the ready work of the planning projects.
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
    using ProjektPtr = RecordList<Project>::Ptr;

    struct Extern {
        ProjektPtr projekt;
        Arbeitspool::ExternStatus status;
    };
    struct Engpass {
        ProjektPtr projekt;
        Arbeitspool::SkillEngpass engpass;
    };
    struct PoolAufgabe {
        ProjektPtr projekt;
        Arbeitspool::PoolEintrag eintrag;
        std::optional<Beteiligter> zustaendig; // by assignee, else by responsible id; no second try
        std::optional<QString> warnung;        // "⚠137 %" when overloaded this week
    };

    Arbeitspool::Auslastung auslastung;
    std::vector<Arbeitspool::TeamAuslastungsZeile> teamZeilen;
    int planungsProjekte = 0;
    Arbeitspool::SkillAbdeckung abdeckung;
    // Bottlenecks without a bearer, or with demand at or above capacity.
    int skillEngpaesse = 0;
    std::vector<Extern> externe;       // longest silence first, stable
    std::vector<Engpass> engpaesse;    // project by project
    std::vector<PoolAufgabe> pool;     // highest priority first, stable
    QString region;
    int wochen = 0;

    static SteuerungsStand berechnen(const Eingabe& eingabe);

    // Higher priority first; equal ones keep their order (projects in store order).
    static void poolOrdnen(std::vector<PoolAufgabe>& pool);

    // The warning of a pool person planned above capacity in the week, as
    // "⚠" and the percentage cut to a whole number; none up to 100 %.
    static std::optional<QString> ueberlastWarnung(double geplant, double kapazitaet);
};

} // namespace kx
