/*
 * Maps a sprint to and from a JSON object, refusing other values before a field is set. Results of
 * the single reads are not checked, so an object is accepted whatever its fields hold.
 */
#include "model/Sprint.h"

namespace kx {

bool fromJson(const JsonValue& v, Sprint& s)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", s.id);
    r.read("name", s.name);
    r.read("ziel", s.ziel);
    r.read("start", s.start);
    r.read("ende", s.ende);
    r.read("abgeschlossen", s.abgeschlossen);
    r.read("nummer", s.nummer);
    return true;
}

void toJson(JsonWriter& w, const Sprint& s)
{
    JsonObjectWriter o(w);
    o.write("id", s.id);
    o.write("name", s.name);
    o.write("ziel", s.ziel);
    // An unset date leaves its key out.
    o.writeIfPresent("start", s.start);
    o.writeIfPresent("ende", s.ende);
    o.write("abgeschlossen", s.abgeschlossen);
    o.write("nummer", s.nummer);
}

} // namespace kx
