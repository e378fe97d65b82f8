#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One point of a running checklist, copied from a template step. Nothing
// here keeps `erledigtAm` in step with `erledigt`; the editing screens do.
struct ProzessPunkt {
    QUuid id;
    QString titel;
    QString hinweis;
    QString rolle;
    bool optional = false; // an optional point does not count as mandatory
    bool erledigt = false;
    std::optional<Date> erledigtAm;
    std::optional<QUuid> verantwortlichId; // a participant of the project
    std::optional<Date> faellig;
    QString notiz;
    std::optional<QUuid> aufgabeId; // the task made from this point

    bool operator==(const ProzessPunkt&) const = default;
};

bool fromJson(const JsonValue& v, ProzessPunkt& p);
void toJson(JsonWriter& w, const ProzessPunkt& p);

} // namespace kx
