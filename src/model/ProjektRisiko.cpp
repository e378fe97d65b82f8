#include "model/ProjektRisiko.h"

#include <algorithm>

namespace kx {

namespace {
// A scale value outside 1...3 is pulled to the nearest end; the full 64-bit
// range is read so that a huge number still lands on 3, not on the default.
void readScale(const JsonRecord& r, std::string_view key, qint64& field)
{
    if (auto value = r.get<qint64>(key))
        field = std::clamp<qint64>(*value, 1, 3);
}
} // namespace

bool fromJson(const JsonValue& v, ProjektRisiko& risiko)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", risiko.id);
    r.read("titel", risiko.titel);
    readScale(r, "wahrscheinlichkeit", risiko.wahrscheinlichkeit);
    readScale(r, "auswirkung", risiko.auswirkung);
    r.read("gegenmassnahme", risiko.gegenmassnahme);
    r.read("status", risiko.status);
    r.read("ownerId", risiko.ownerId);
    r.read("quelle", risiko.quelle);
    r.read("nummer", risiko.nummer);
    return true;
}

void toJson(JsonWriter& w, const ProjektRisiko& risiko)
{
    JsonObjectWriter o(w);
    o.write("id", risiko.id);
    o.write("titel", risiko.titel);
    o.write("wahrscheinlichkeit", risiko.wahrscheinlichkeit);
    o.write("auswirkung", risiko.auswirkung);
    o.write("gegenmassnahme", risiko.gegenmassnahme);
    o.write("status", risiko.status);
    o.writeIfPresent("ownerId", risiko.ownerId);
    o.write("quelle", risiko.quelle);
    o.write("nummer", risiko.nummer);
}

} // namespace kx
