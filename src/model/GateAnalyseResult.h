#pragma once

#include "base/JsonCoding.h"
#include "model/ProjektAufgabe.h"

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// A milestone or task still missing for passing a gate.
struct GateFehlend {
    std::optional<QString> art; // "milestone" or "task"
    std::optional<QString> titel;
    std::optional<QString> datum; // meant as a day "yyyy-MM-dd"

    bool operator==(const GateFehlend&) const = default;
};

// One gate the LLM proposes. `nummer` is the place of an existing gate in
// the gate block sent, absent for a new gate; `items` are the numbers of the
// open entries that lead to it.
struct GateEntry {
    std::optional<qint64> nummer;
    std::optional<QString> name;
    std::optional<QString> zweck;
    std::optional<QString> zieldatum; // meant as a day "yyyy-MM-dd"
    std::optional<std::vector<QString>> kriterien;
    std::optional<std::vector<qint64>> items;
    std::optional<std::vector<GateFehlend>> fehlend;

    bool operator==(const GateEntry&) const = default;
};

// The LLM's gate structure for a project. Held in the model so that applying
// it needs nothing of the LLM client. Read from the answer only: a key that
// is missing or null stays absent, an entry holding a value of the wrong type
// is dropped and the rest of its list kept.
struct GateAnalyseResult {
    std::vector<GateEntry> gates;
    std::vector<qint64> ohneGate;

    bool operator==(const GateAnalyseResult&) const = default;
};

// One open entry as the gate analysis sends it, under the number the answer uses.
struct GateAnalyseEintrag {
    qint64 index = 0;
    ProjektAufgabe eintrag;

    bool operator==(const GateAnalyseEintrag&) const = default;
};

// What one gate analysis sent: the numbered open entries and the ids of the
// gates in the order the gate block numbered them. Applying the answer reads
// its numbers against this, never against what stands at those places in
// the project by the time the answer arrives.
struct GateAnalyseStand {
    std::vector<GateAnalyseEintrag> offene;
    std::vector<QUuid> gates;

    // Entry number to task id.
    std::map<qint64, QUuid> quellen() const;

    bool operator==(const GateAnalyseStand&) const = default;
};

bool fromJson(const JsonValue& v, GateFehlend& out);
bool fromJson(const JsonValue& v, GateEntry& out);
bool fromJson(const JsonValue& v, GateAnalyseResult& out);

} // namespace kx
