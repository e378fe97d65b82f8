/*
 * Reads and writes one checklist point as JSON under matching keys; a value that is not an object
 * is refused before the point is touched.
 */
#include "model/ProzessPunkt.h"

namespace kx {

bool fromJson(const JsonValue& v, ProzessPunkt& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.read("titel", p.titel);
    r.read("hinweis", p.hinweis);
    r.read("rolle", p.rolle);
    r.read("optional", p.optional);
    r.read("erledigt", p.erledigt);
    r.read("erledigtAm", p.erledigtAm);
    r.read("verantwortlichId", p.verantwortlichId);
    r.read("faellig", p.faellig);
    r.read("notiz", p.notiz);
    r.read("aufgabeId", p.aufgabeId);
    return true;
}

void toJson(JsonWriter& w, const ProzessPunkt& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("titel", p.titel);
    o.write("hinweis", p.hinweis);
    o.write("rolle", p.rolle);
    o.write("optional", p.optional);
    o.write("erledigt", p.erledigt);
    // The done date is stored apart from `erledigt`, and neither is derived from the other here or
    // in the reader, so a pair that disagrees is passed on as it is.
    o.writeIfPresent("erledigtAm", p.erledigtAm);
    o.writeIfPresent("verantwortlichId", p.verantwortlichId);
    o.writeIfPresent("faellig", p.faellig);
    o.write("notiz", p.notiz);
    o.writeIfPresent("aufgabeId", p.aufgabeId);
}

} // namespace kx
