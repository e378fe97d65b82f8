#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// One topic in the course of an analysed meeting. The id is not stored:
// every read gives a new one, so it holds only within one loaded state.
struct Thema {
    QUuid id;
    QString titel;
    std::vector<QString> punkte;
    QString ergebnis;                 // empty when nothing was decided
    std::optional<QString> zeitmarke; // start in the transcript as text

    bool operator==(const Thema&) const = default;
};

bool fromJson(const JsonValue& v, Thema& out);
void toJson(JsonWriter& w, const Thema& in);

} // namespace kx
