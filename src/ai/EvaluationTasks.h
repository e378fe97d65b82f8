#pragma once

#include "ai/TriageResult.h"
#include "base/Date.h"
#include "model/GateAnalyseResult.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/Skill.h"

#include <QString>

#include <vector>

// The arguments of the evaluation tasks of LLMClient. Each task gets its own
// copies, so the caller may change its project while the task runs. Coroutines
// await them as LLMClient.h says for the meeting tasks.
namespace kx {

// Which areas of the project's file the new minutes call for.
struct TriageProject {
    Project projekt;
    QString neueProtokolle;       // the minutes of the meetings not yet evaluated
    bool wissenGeaendert = false; // the knowledge fingerprint differs from the stored one
};

// The evaluation of the project for the areas `sections` flags. Its answer
// names tasks by their place in `projekt.aufgaben`: keep
// projekt.arbeitsstandNummern() for Project::merge.
struct AggregateProject {
    Project projekt;
    // The minutes, each meeting under "## Meeting <n> — <title> (<date>)".
    QString meetingsMarkdown;
    TriageResult sections = TriageResult::alle();
    bool delta = false; // the minutes are only the meetings new since the last evaluation
};

// A status report over the period [von, bis], both ends included.
struct StatusReport {
    Project projekt;
    std::vector<Session> meetings; // the project's meetings; those in the period are used
    bool intern = true;            // false: for customers and stakeholders
    Date von;
    Date bis;
    std::vector<Person> personen;
    std::vector<Skill> skills;
};

// A stage-gate structure for the project; `offene` as Project::gateAnalyseStand gives it.
struct GateAnalyse {
    Project projekt;
    std::vector<GateAnalyseEintrag> offene;
};

} // namespace kx
