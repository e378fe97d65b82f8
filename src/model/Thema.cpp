/*
 * Converts a meeting topic to and from a JSON object; both functions must use the same keys, or a
 * value written under one name is lost on reading.
 */
#include "model/Thema.h"

namespace kx {

bool fromJson(const JsonValue& v, Thema& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    out.id = QUuid::createUuid();
    r.read("titel", out.titel);
    r.read("punkte", out.punkte);
    r.read("ergebnis", out.ergebnis);
    r.read("zeitmarke", out.zeitmarke);
    return true;
}

void toJson(JsonWriter& w, const Thema& in)
{
    JsonObjectWriter o(w);
    o.write("titel", in.titel);
    o.write("punkte", in.punkte);
    o.write("ergebnis", in.ergebnis);
    o.writeIfPresent("zeitmarke", in.zeitmarke);
}

} // namespace kx
