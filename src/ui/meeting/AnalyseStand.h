#pragma once

#include "model/Analysis.h"

#include <QString>

namespace kx {

// What the last AI run of a meeting wrote, kept as a fingerprint in the
// user defaults, so a new run can tell whether the user corrected the
// analysis since and must confirm before it is replaced.
namespace AnalyseStand {
// Remembers the analysis as the run stored it.
void merken(const QString& sessionId, const Analysis& analysis);
// True when the analysis differs from what the last run on this machine
// stored, or when no run is remembered (it may have been edited elsewhere).
bool bearbeitet(const QString& sessionId, const Analysis& analysis);
} // namespace AnalyseStand

} // namespace kx
