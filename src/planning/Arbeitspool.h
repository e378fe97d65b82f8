#pragma once

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QString>

#include <optional>
#include <vector>

// The planning computations: pure functions of a project, the pool persons
// and the instant the caller takes as today. They never read the clock and
// cache nothing; every call recomputes from its arguments. This header holds
// the basics (working days, capacity, gate lights); the work pool, the skill
// bottlenecks, the external participants and the utilisation have headers of
// their own in this folder.
namespace kx::Arbeitspool {

// Traffic light of a gate or a project, from worst to best: rot, gelb, grau, gruen.
enum class Ampel { gruen, gelb, rot, grau };

// The case name ("gruen", "gelb", "rot", "grau"), as reports print it.
QString name(Ampel ampel);
// The label shown to users ("im Plan", "eng", "kritisch", "nicht bewertbar").
QString uiLabel(Ampel ampel);

// Whether the project's own staff can finish the open work of a gate, and
// of every gate before it, by the gate's target date.
struct GateKritikalitaet {
    ProjektGate gate;
    double restPT = 0;            // remaining person-days of the counted items
    int gepflegt = 0;             // counted items with an effective remaining effort
    int gesamt = 0;               // counted items
    std::optional<int> pufferAT;  // working days to the target date
    std::optional<double> ratio;  // capacity until the target date over restPT
    Ampel ampel = Ampel::grau;

    bool operator==(const GateKritikalitaet&) const = default;
};

// Monday-to-Friday days after the day of `von` up to and including the day
// of `bis`; 0 when `bis` is not later than `von`. Holidays are not taken out.
int arbeitstage(const Date& von, const Date& bis);

// Person-days per working day of the project's internal team; 1.0 when the
// team has no maintained capacity.
double kapazitaetProAT(const Project& projekt, const std::vector<Person>& personen);

// One record per gate, in gate order.
std::vector<GateKritikalitaet> kritikalitaet(const Project& projekt, const std::vector<Person>& personen, const Date& heute);

// Task records `kritikalitaet` has read in this process, over all threads.
qint64 aufgabenGelesen();

// The worst gate light; none when planning is off or the project has no gates.
std::optional<Ampel> projektAmpel(const Project& projekt, const std::vector<Person>& personen, const Date& heute);

// Whether the gate directly before this one in gate order is released; true
// for the first gate and for a gate that is not part of the project.
bool phaseFreigegeben(const ProjektGate& gate, const Project& projekt);

// The project's gates sorted stably by `reihenfolge`.
std::vector<ProjektGate> gateFolge(const Project& projekt);

// The internal staff linked to the project's participants, in pool order,
// each once. AI agents never belong to it.
std::vector<Person> internesTeam(const Project& projekt, const std::vector<Person>& personen);

} // namespace kx::Arbeitspool
