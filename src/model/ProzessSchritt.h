#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One step of a process template.
struct ProzessSchritt {
    QUuid id;
    QString titel;
    QString hinweis; // hint or definition of done
    QString rolle;   // free text such as "Projektleitung"
    bool optional = false;
    std::optional<qint64> fristTage; // days after the start of a run; none: no due date

    bool operator==(const ProzessSchritt&) const = default;
};

bool fromJson(const JsonValue& v, ProzessSchritt& s);
void toJson(JsonWriter& w, const ProzessSchritt& s);

} // namespace kx
