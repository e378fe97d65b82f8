/*
 * Maps a team to and from a JSON object; a value that is no object returns false before a field is
 * set.
 */
#include "model/Team.h"

namespace kx {

bool fromJson(const JsonValue& v, Team& t)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", t.id);
    r.read("name", t.name);
    r.read("farbe", t.farbe);
    r.read("leadPersonId", t.leadPersonId);
    r.read("nummer", t.nummer);
    return true;
}

void toJson(JsonWriter& w, const Team& t)
{
    JsonObjectWriter o(w);
    o.write("id", t.id);
    o.write("name", t.name);
    o.write("farbe", t.farbe);
    // A team without a lead is written without this key.
    o.writeIfPresent("leadPersonId", t.leadPersonId);
    o.write("nummer", t.nummer);
}

} // namespace kx
