/*
 * Maps a folder to and from a JSON object; both directions must keep using the same keys.
 */
#include "model/Aktenordner.h"

namespace kx {

bool fromJson(const JsonValue& v, Aktenordner& o)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", o.id);
    r.read("name", o.name);
    r.read("elternId", o.elternId);
    r.read("sortierung", o.sortierung);
    r.read("eigenesZeichen", o.eigenesZeichen);
    r.read("zielFuer", o.zielFuer);
    return true;
}

void toJson(JsonWriter& w, const Aktenordner& o)
{
    JsonObjectWriter out(w);
    out.write("id", o.id);
    out.write("name", o.name);
    // The parent and the target kind are optional, so they go through writeIfPresent while the
    // other fields are written unconditionally.
    out.writeIfPresent("elternId", o.elternId);
    out.write("sortierung", o.sortierung);
    out.write("eigenesZeichen", o.eigenesZeichen);
    out.writeIfPresent("zielFuer", o.zielFuer);
}

} // namespace kx
