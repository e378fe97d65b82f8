#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// One stage gate of a project; tasks name their gate by `id`.
struct ProjektGate {
    QUuid id;
    QString name;
    QString zweck;
    std::vector<QString> kriterien; // release criteria in their order
    std::optional<Date> zieldatum;
    bool freigegeben = false;
    qint64 reihenfolge = 0; // place in the gate sequence, lower first
    qint64 nummer = 0;      // 0: not numbered yet
    std::optional<double> budgetPT;

    bool operator==(const ProjektGate&) const = default;
};

bool fromJson(const JsonValue& v, ProjektGate& g);
void toJson(JsonWriter& w, const ProjektGate& g);

} // namespace kx
