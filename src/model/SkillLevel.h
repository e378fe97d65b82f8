#pragma once

#include "base/JsonCoding.h"

namespace kx {

// One skill of a pool person with its level. Within a person's list the
// skill id is the identity.
struct SkillLevel {
    QUuid skillId;
    qint64 level = 3; // 1 to 5 as offered in the editor; other stored values stay as they are

    bool operator==(const SkillLevel&) const = default;
};

// Edits of a person's skill list, found by skill id; each answers whether it changed the list.
// Sets the level of a held skill.
bool skillLevelSetzen(std::vector<SkillLevel>& skills, const QUuid& skillId, qint64 level);
// Removes the skill, every entry of it.
bool skillEntfernen(std::vector<SkillLevel>& skills, const QUuid& skillId);
// Appends the skill at level 3 unless it is held already.
bool skillZuordnen(std::vector<SkillLevel>& skills, const QUuid& skillId);

bool fromJson(const JsonValue& v, SkillLevel& s);
void toJson(JsonWriter& w, const SkillLevel& s);

} // namespace kx
