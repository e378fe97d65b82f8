#pragma once

#include "model/NamensKorrektur.h"
#include "model/Session.h"

#include <optional>
#include <vector>

namespace kx {

class ProjectStore;

// Rewrites the stored texts of one meeting with name corrections: its
// title, the transcript segments, the analysis (not its topics) and the
// cached minutes. A misheard name is replaced only as a whole word, in any
// letter case, by the right name exactly as written. Longer misheard names
// go first, so "Jan Meyer" is corrected before "Meyer". Nothing is saved;
// the caller marks the meeting for sync and stores it.
namespace NameFix {

// The number of replacements made; 0 leaves the meeting as it was.
int apply(const std::vector<NamensKorrektur>& korrekturen, Session& session);

// Remembers new corrections in a project's stored list, one after another:
// a stored one with the same misheard name in any letter case takes the new
// right name (and the new participant, when one is given) and keeps its id
// and place; any other is appended. Nothing stored is ever removed.
void merken(std::vector<NamensKorrektur>& gespeichert, const std::vector<NamensKorrektur>& neu);

// Links the meeting to a project, or to none, and rewrites its texts with
// the corrections stored at that project. The one way every assignment
// changes a meeting; the caller stores it.
void zuordnen(Session& session, const std::optional<QString>& projectId, const ProjectStore& projects);

} // namespace NameFix
} // namespace kx
