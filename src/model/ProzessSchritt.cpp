/*
 * Reads and writes one template step as JSON, refusing a value that is not an object before the
 * step is touched.
 */
#include "model/ProzessSchritt.h"

namespace kx {

bool fromJson(const JsonValue& v, ProzessSchritt& s)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", s.id);
    r.read("titel", s.titel);
    r.read("hinweis", s.hinweis);
    r.read("rolle", s.rolle);
    r.read("optional", s.optional);
    r.read("fristTage", s.fristTage);
    return true;
}

void toJson(JsonWriter& w, const ProzessSchritt& s)
{
    JsonObjectWriter o(w);
    o.write("id", s.id);
    o.write("titel", s.titel);
    o.write("hinweis", s.hinweis);
    o.write("rolle", s.rolle);
    o.write("optional", s.optional);
    // An offset of 0 days is a value of its own and differs from no offset.
    o.writeIfPresent("fristTage", s.fristTage);
}

} // namespace kx
