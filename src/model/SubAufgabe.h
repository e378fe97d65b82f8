#pragma once

#include "base/JsonCoding.h"
#include "model/ProjektAufgabeStatus.h"

namespace kx {

// A sub-task; one in status abgenommen counts as done.
struct SubAufgabe {
    QUuid id;
    QString titel;
    ProjektAufgabeStatus status = ProjektAufgabeStatus::geplant;
    std::optional<double> restaufwandPT; // person-days

    bool operator==(const SubAufgabe&) const = default;
};

bool fromJson(const JsonValue& v, SubAufgabe& s);
void toJson(JsonWriter& w, const SubAufgabe& s);

} // namespace kx
