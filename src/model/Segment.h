#pragma once

#include "base/JsonCoding.h"

#include <QString>

namespace kx {

// One timed piece of a meeting transcript, in seconds from the start of the
// recording. All three keys are required.
struct Segment {
    double start = 0.0;
    double end = 0.0;
    QString text;

    bool operator==(const Segment&) const = default;
};

bool fromJson(const JsonValue& v, Segment& out);
void toJson(JsonWriter& w, const Segment& in);

} // namespace kx
