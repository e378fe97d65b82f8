/*
 * Reads and writes a project analysis as one JSON object; both directions spell out the same five
 * keys, so a key renamed in one must be renamed in the other to read back.
 */
#include "model/ProjectAnalysis.h"

namespace kx {

bool fromJson(const JsonValue& v, ProjectAnalysis& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("status", out.status);
    r.read("summary", out.summary);
    r.read("struktur", out.struktur);
    r.read("offene_topics", out.offeneTopics);
    r.read("naechste_schritte", out.naechsteSchritte);
    return true;
}

void toJson(JsonWriter& w, const ProjectAnalysis& in)
{
    JsonObjectWriter o(w);
    o.write("status", in.status);
    o.write("summary", in.summary);
    o.write("struktur", in.struktur);
    o.write("offene_topics", in.offeneTopics);
    o.write("naechste_schritte", in.naechsteSchritte);
}

} // namespace kx
