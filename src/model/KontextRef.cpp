/*
 * Reads and writes a work-context item as a JSON object. Both directions use the same keys, so a
 * key renamed in one must be renamed in the other, or the field is lost between saving and
 * loading.
 */
#include "model/KontextRef.h"

namespace kx {

bool fromJson(const JsonValue& v, KontextRef& k)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", k.id);
    r.read("art", k.art);
    r.read("titel", k.titel);
    r.read("url", k.url);
    r.read("wissenId", k.wissenId);
    r.read("personId", k.personId);
    r.read("sessionId", k.sessionId);
    r.read("zeitmarke", k.zeitmarke);
    r.read("text", k.text);
    r.read("quelle", k.quelle);
    r.read("bestaetigt", k.bestaetigt);
    return true;
}

void toJson(JsonWriter& w, const KontextRef& k)
{
    JsonObjectWriter o(w);
    o.write("id", k.id);
    o.write("art", k.art);
    o.write("titel", k.titel);
    o.write("url", k.url);
    // These four fields leave no key behind when unset; the others are written unconditionally.
    o.writeIfPresent("wissenId", k.wissenId);
    o.writeIfPresent("personId", k.personId);
    o.writeIfPresent("sessionId", k.sessionId);
    o.writeIfPresent("zeitmarke", k.zeitmarke);
    o.write("text", k.text);
    o.write("quelle", k.quelle);
    o.write("bestaetigt", k.bestaetigt);
}

} // namespace kx
