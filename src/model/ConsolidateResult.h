#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// One entry of a consolidated board as the LLM answers it: every field may
// be missing. `quellen` are the numbers of the open entries it replaces.
struct ConsolidateEntry {
    std::optional<QString> titel;
    std::optional<QString> datum; // a day "yyyy-MM-dd"
    std::optional<QString> verantwortlich;
    std::optional<std::vector<qint64>> quellen;

    bool operator==(const ConsolidateEntry&) const = default;
};

// The LLM's consolidated board. Held in the model so that applying it needs
// nothing of the LLM client; the client reads it from the answer.
struct ConsolidateResult {
    std::vector<ConsolidateEntry> milestones;
    std::vector<ConsolidateEntry> aufgaben;
    std::vector<ConsolidateEntry> topics;
    std::vector<qint64> entfallen; // numbers declared redundant; applying keeps them

    bool operator==(const ConsolidateResult&) const = default;
};

} // namespace kx
