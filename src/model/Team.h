#pragma once

#include "base/JsonCoding.h"

namespace kx {

// A group of own staff; membership is held at the person (Person::teamId).
struct Team {
    QUuid id;
    QString name;
    QString farbe; // empty when none was chosen
    std::optional<QUuid> leadPersonId;
    qint64 nummer = 0; // 0 = not numbered yet

    bool operator==(const Team&) const = default;
};

bool fromJson(const JsonValue& v, Team& t);
void toJson(JsonWriter& w, const Team& t);

} // namespace kx
