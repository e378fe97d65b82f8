/*
 * Reads a stage gate from a JSON object and writes it under the same keys.
 */
#include "model/ProjektGate.h"

namespace kx {

bool fromJson(const JsonValue& v, ProjektGate& g)
{
    JsonRecord r(v);
    // Checked first, so a value that is not an object leaves g unchanged.
    if (!r.isObject())
        return false;
    r.readId("id", g.id);
    r.read("name", g.name);
    r.read("zweck", g.zweck);
    r.read("kriterien", g.kriterien);
    r.read("zieldatum", g.zieldatum);
    r.read("freigegeben", g.freigegeben);
    r.read("reihenfolge", g.reihenfolge);
    r.read("nummer", g.nummer);
    r.read("budgetPT", g.budgetPT);
    return true;
}

void toJson(JsonWriter& w, const ProjektGate& g)
{
    // A field added to only one of the two functions would not survive saving and loading.
    JsonObjectWriter o(w);
    o.write("id", g.id);
    o.write("name", g.name);
    o.write("zweck", g.zweck);
    o.write("kriterien", g.kriterien);
    o.writeIfPresent("zieldatum", g.zieldatum);
    o.write("freigegeben", g.freigegeben);
    o.write("reihenfolge", g.reihenfolge);
    o.write("nummer", g.nummer);
    o.writeIfPresent("budgetPT", g.budgetPT);
}

} // namespace kx
