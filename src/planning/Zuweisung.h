#pragma once

#include "model/Project.h"

#include <map>
#include <vector>

// Giving open tasks without a responsible person a participant: what the
// sheet lists, the pending choices and their one write.
namespace kx::Zuweisung {

// Tasks (no other kind), not accepted, with nobody responsible; by number,
// unnumbered ones first, equal numbers in stored order.
std::vector<const ProjektAufgabe*> offeneOhne(const Project& projekt);
// All participants by name, compared as code points of the composed (NFC)
// names, not by locale; equal names in stored order.
std::vector<const Beteiligter*> beteiligte(const Project& projekt);

// Pending choice per task id: the participant id.
using Wahl = std::map<QUuid, QUuid>;

// The choices of tasks that are still listed; the others are stale.
qint64 gewaehlt(const Wahl& wahl, const Project& projekt);
// Every listed task gets the participant, replacing earlier choices.
void alleSetzen(Wahl& wahl, const Project& projekt, const QUuid& beteiligterId);
// Writes the choices of tasks still listed whose participant still exists:
// id and name as stored. A task that got someone meanwhile keeps that
// person. Answers the number of tasks written.
qint64 uebernehmen(Project& projekt, const Wahl& wahl);

} // namespace kx::Zuweisung
