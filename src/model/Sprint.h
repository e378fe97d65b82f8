#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One sprint of an agile project; tasks join it through their `sprintId`.
// Nothing here checks that `start` lies before `ende`.
struct Sprint {
    QUuid id;
    QString name;
    QString ziel;
    std::optional<Date> start;
    std::optional<Date> ende;
    bool abgeschlossen = false; // only closed sprints count for the velocity mean
    qint64 nummer = 0;

    bool operator==(const Sprint&) const = default;
};

bool fromJson(const JsonValue& v, Sprint& s);
void toJson(JsonWriter& w, const Sprint& s);

} // namespace kx
