#pragma once

#include "base/JsonCoding.h"
#include "stores/RecordList.h"

namespace kx::test {

// One record of a generation written by the crash helper. Every record of a
// file carries the same generation, so a torn or mixed file shows at once.
struct GenerationRecord {
    QString id;
    qint64 generation = 0;
    QString text;
    bool operator==(const GenerationRecord&) const = default;
};

inline bool fromJson(const JsonValue& v, GenerationRecord& r)
{
    JsonRecord rec(v);
    return rec.isObject() && rec.require("id", r.id) && rec.require("generation", r.generation)
        && rec.require("text", r.text);
}

inline void toJson(JsonWriter& w, const GenerationRecord& r)
{
    JsonObjectWriter o(w);
    o.write("id", r.id);
    o.write("generation", r.generation);
    o.write("text", r.text);
}

constexpr int recordsPerGeneration = 3000;

inline RecordList<GenerationRecord> generation(qint64 n)
{
    std::vector<GenerationRecord> records;
    records.reserve(recordsPerGeneration);
    for (int i = 0; i < recordsPerGeneration; ++i)
        records.push_back({QStringLiteral("%1-%2").arg(n).arg(i), n,
                           QStringLiteral("Prüfung der Schnittstelle, Übergabe Nummer %1").arg(i)});
    return RecordList<GenerationRecord>(std::move(records));
}

} // namespace kx::test
