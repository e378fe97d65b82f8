#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

namespace kx {

// One row of a project's RACI matrix. The cells name participants as free
// text; several names in one cell are joined by ", ".
struct RACIEintrag {
    QUuid id; // never written: every read gives the row a fresh id
    QString aufgabe;
    QString responsible;
    QString accountable;
    QString consulted;
    QString informed;

    bool operator==(const RACIEintrag&) const = default;
};

bool fromJson(const JsonValue& v, RACIEintrag& e);
void toJson(JsonWriter& w, const RACIEintrag& e);

} // namespace kx
