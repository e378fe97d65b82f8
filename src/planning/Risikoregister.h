#pragma once

#include "model/Project.h"

#include <vector>

// The risk register's order and score bands, computed afresh at every drawing.
namespace kx::Risikoregister {

enum class Band { gruen, gelb, rot };

// Probability times impact, also for stored values outside 1 to 3.
qint64 score(const ProjektRisiko& risiko);
// Up to 2 green, up to 5 yellow, from 6 red.
Band band(qint64 score);

// Open risks before closed ones, higher score first on each side; equal
// ones keep their stored order.
std::vector<const ProjektRisiko*> reihenfolge(const Project& projekt);

// The risk "Risiko hinzufügen" appends: probability and impact 2, open, by hand.
ProjektRisiko neuesRisiko();

} // namespace kx::Risikoregister
