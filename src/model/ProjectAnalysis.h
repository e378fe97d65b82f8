#pragma once

#include "base/JsonCoding.h"

#include <QString>

#include <vector>

namespace kx {

// The reading of a whole project across its meetings.
struct ProjectAnalysis {
    QString status;
    QString summary;
    std::vector<QString> offeneTopics;
    std::vector<QString> naechsteSchritte;
    std::vector<QString> struktur; // work packages, workstreams or phases

    bool operator==(const ProjectAnalysis&) const = default;
};

bool fromJson(const JsonValue& v, ProjectAnalysis& out);
void toJson(JsonWriter& w, const ProjectAnalysis& in);

} // namespace kx
