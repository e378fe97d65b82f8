/*
 * Stores a name correction as a JSON object and reads it back under the same keys; anything but an
 * object is refused and leaves the target unchanged.
 */
#include "model/NamensKorrektur.h"

namespace kx {

bool fromJson(const JsonValue& v, NamensKorrektur& k)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", k.id);
    r.read("falsch", k.falsch);
    r.read("richtig", k.richtig);
    r.read("personId", k.personId);
    return true;
}

void toJson(JsonWriter& w, const NamensKorrektur& k)
{
    JsonObjectWriter o(w);
    o.write("id", k.id);
    o.write("falsch", k.falsch);
    o.write("richtig", k.richtig);
    o.writeIfPresent("personId", k.personId);
}

} // namespace kx
