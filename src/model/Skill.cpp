/*
 * Maps a skill to and from a JSON object; a value of another kind is refused with the target left
 * untouched.
 */
#include "model/Skill.h"

namespace kx {

bool fromJson(const JsonValue& v, Skill& s)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", s.id);
    r.read("name", s.name);
    return true;
}

void toJson(JsonWriter& w, const Skill& s)
{
    JsonObjectWriter o(w);
    o.write("id", s.id);
    o.write("name", s.name);
}

} // namespace kx
