#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// A name that speech recognition got wrong, with the form that replaces it.
struct NamensKorrektur {
    QUuid id;
    QString falsch;
    QString richtig;
    std::optional<QUuid> personId; // a participant of the project, not a pool person

    bool operator==(const NamensKorrektur&) const = default;
};

bool fromJson(const JsonValue& v, NamensKorrektur& k);
void toJson(JsonWriter& w, const NamensKorrektur& k);

} // namespace kx
