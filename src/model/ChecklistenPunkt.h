#pragma once

#include "base/JsonCoding.h"

namespace kx {

// One item of a task's checklist, its definition of done.
struct ChecklistenPunkt {
    QUuid id;
    QString text;
    bool erledigt = false;

    bool operator==(const ChecklistenPunkt&) const = default;
};

bool fromJson(const JsonValue& v, ChecklistenPunkt& p);
void toJson(JsonWriter& w, const ChecklistenPunkt& p);

} // namespace kx
