#pragma once

#include "base/JsonCoding.h"

namespace kx {

// One entry of the pool's skill catalogue.
struct Skill {
    QUuid id;
    QString name;

    bool operator==(const Skill&) const = default;
};

bool fromJson(const JsonValue& v, Skill& s);
void toJson(JsonWriter& w, const Skill& s);

} // namespace kx
