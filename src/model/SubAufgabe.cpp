/*
 * Maps a sub-task to and from a JSON object; reading fails just when the value is no object, not
 * for a single field.
 */
#include "model/SubAufgabe.h"

namespace kx {

bool fromJson(const JsonValue& v, SubAufgabe& s)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", s.id);
    r.read("titel", s.titel);
    r.read("status", s.status);
    r.read("restaufwandPT", s.restaufwandPT);
    return true;
}

void toJson(JsonWriter& w, const SubAufgabe& s)
{
    JsonObjectWriter o(w);
    o.write("id", s.id);
    o.write("titel", s.titel);
    o.write("status", s.status);
    // No estimate leaves the key out, which keeps it apart from zero person-days.
    o.writeIfPresent("restaufwandPT", s.restaufwandPT);
}

} // namespace kx
