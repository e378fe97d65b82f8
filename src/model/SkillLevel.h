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

bool fromJson(const JsonValue& v, SkillLevel& s);
void toJson(JsonWriter& w, const SkillLevel& s);

} // namespace kx
