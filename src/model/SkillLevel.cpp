#include "model/SkillLevel.h"

namespace kx {

bool fromJson(const JsonValue& v, SkillLevel& s)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("skillId", s.skillId);
    r.read("level", s.level);
    return true;
}

void toJson(JsonWriter& w, const SkillLevel& s)
{
    JsonObjectWriter o(w);
    o.write("skillId", s.skillId);
    o.write("level", s.level);
}

} // namespace kx
