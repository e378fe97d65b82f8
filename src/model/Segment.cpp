/*
 * Reads and writes one transcript piece as a JSON object; reading stops at the first key that
 * fails.
 */
#include "model/Segment.h"

namespace kx {

bool fromJson(const JsonValue& v, Segment& out)
{
    JsonRecord r(v);
    return r.isObject() && r.require("start", out.start) && r.require("end", out.end) && r.require("text", out.text);
}

void toJson(JsonWriter& w, const Segment& in)
{
    JsonObjectWriter o(w);
    o.write("start", in.start);
    o.write("end", in.end);
    o.write("text", in.text);
}

} // namespace kx
