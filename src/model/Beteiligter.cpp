/*
 * Converts a participant to and from a JSON object; both functions use the same keys, so a field
 * added to one must be added to the other or it is lost between saving and loading.
 */
#include "model/Beteiligter.h"

namespace kx {

bool fromJson(const JsonValue& v, Beteiligter& b)
{
    JsonRecord r(v);
    // Anything but an object fails before the first field is touched, so b keeps its values.
    if (!r.isObject())
        return false;
    r.readId("id", b.id);
    r.read("name", b.name);
    r.read("funktion", b.funktion);
    r.read("organisation", b.organisation);
    r.read("email", b.email);
    r.read("telefon", b.telefon);
    r.read("notizen", b.notizen);
    r.read("personId", b.personId);
    r.read("firmaId", b.firmaId);
    r.read("nummer", b.nummer);
    return true;
}

void toJson(JsonWriter& w, const Beteiligter& b)
{
    JsonObjectWriter o(w);
    o.write("id", b.id);
    o.write("name", b.name);
    o.write("funktion", b.funktion);
    o.write("organisation", b.organisation);
    o.write("email", b.email);
    o.write("telefon", b.telefon);
    o.write("notizen", b.notizen);
    o.writeIfPresent("personId", b.personId);
    o.writeIfPresent("firmaId", b.firmaId);
    o.write("nummer", b.nummer);
}

} // namespace kx
