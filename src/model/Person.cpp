/*
 * Maps a pool member to and from a JSON object under matching keys; both lists, skills and
 * verfuegbarkeit, are handed over whole and rely on the JSON coding of their own element types.
 */
#include "model/Person.h"

namespace kx {

bool fromJson(const JsonValue& v, Person& p)
{
    JsonRecord r(v);
    // Nothing has been assigned to p at this point, so a refused value leaves it as it was.
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.read("name", p.name);
    r.read("typ", p.typ);
    r.read("email", p.email);
    r.read("telefon", p.telefon);
    r.read("notizen", p.notizen);
    r.read("skills", p.skills);
    r.read("kapazitaetPT", p.kapazitaetPT);
    r.read("budgetProWoche", p.budgetProWoche);
    r.read("tagessatz", p.tagessatz);
    r.read("nummer", p.nummer);
    r.read("teamId", p.teamId);
    r.read("verfuegbarkeit", p.verfuegbarkeit);
    r.read("regionCode", p.regionCode);
    r.read("benutzerId", p.benutzerId);
    return true;
}

void toJson(JsonWriter& w, const Person& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("name", p.name);
    o.write("typ", p.typ);
    o.write("email", p.email);
    o.write("telefon", p.telefon);
    o.write("notizen", p.notizen);
    o.write("skills", p.skills);
    o.writeIfPresent("kapazitaetPT", p.kapazitaetPT);
    o.writeIfPresent("budgetProWoche", p.budgetProWoche);
    o.writeIfPresent("tagessatz", p.tagessatz);
    // Passed on even while it is 0, so a person without a number is stored as such.
    o.write("nummer", p.nummer);
    o.writeIfPresent("teamId", p.teamId);
    o.write("verfuegbarkeit", p.verfuegbarkeit);
    o.write("regionCode", p.regionCode);
    o.writeIfPresent("benutzerId", p.benutzerId);
}

} // namespace kx
