#pragma once

#include "model/NamensKorrektur.h"
#include "model/Session.h"

#include <vector>

namespace kx {

// Rewrites the stored texts of one meeting with name corrections: its
// title, the transcript segments, the analysis (not its topics) and the
// cached minutes. A misheard name is replaced only as a whole word, in any
// letter case, by the right name exactly as written. Longer misheard names
// go first, so "Jan Meyer" is corrected before "Meyer". Nothing is saved;
// the caller marks the meeting for sync and stores it.
namespace NameFix {

// The number of replacements made; 0 leaves the meeting as it was.
int apply(const std::vector<NamensKorrektur>& korrekturen, Session& session);

} // namespace NameFix
} // namespace kx
