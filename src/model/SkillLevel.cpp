/*
 * Edits a person's skill list in place and maps its entries to and from JSON. The edits search the
 * list from front to back by skill id and report false when they leave it as it was.
 */
#include "model/SkillLevel.h"

#include <algorithm>

namespace kx {

bool skillLevelSetzen(std::vector<SkillLevel>& skills, const QUuid& skillId, qint64 level)
{
    const auto it = std::ranges::find(skills, skillId, &SkillLevel::skillId);
    // Setting the level already held counts as no change; the level itself is stored without a
    // range check.
    if (it == skills.end() || it->level == level)
        return false;
    it->level = level;
    return true;
}

bool skillEntfernen(std::vector<SkillLevel>& skills, const QUuid& skillId)
{
    return std::erase_if(skills, [&](const SkillLevel& l) { return l.skillId == skillId; }) > 0;
}

bool skillZuordnen(std::vector<SkillLevel>& skills, const QUuid& skillId)
{
    if (std::ranges::find(skills, skillId, &SkillLevel::skillId) != skills.end())
        return false;
    // Appended at the end, so the order of the skills already held stays.
    skills.push_back({.skillId = skillId, .level = 3});
    return true;
}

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
