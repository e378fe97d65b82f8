#pragma once

#include "base/JsonCoding.h"

namespace kx {

// One time-stamped entry of a loose to-do's log.
struct NotizEintrag {
    // A new entry written now.
    static NotizEintrag neu(const QString& text);

    QUuid id;
    Date zeit;
    QString text;

    bool operator==(const NotizEintrag&) const = default;
};

bool fromJson(const JsonValue& v, NotizEintrag& e);
void toJson(JsonWriter& w, const NotizEintrag& e);

} // namespace kx
