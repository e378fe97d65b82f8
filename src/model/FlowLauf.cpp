/*
 * Reads and writes one history entry as a JSON object, with the same keys in both directions.
 */
#include "model/FlowLauf.h"

namespace kx {

bool fromJson(const JsonValue& v, FlowLauf& l)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", l.id);
    r.readId("flowId", l.flowId);
    r.read("flowName", l.flowName);
    r.readDateOrNow("zeit", l.zeit);
    r.read("ausloeser", l.ausloeser);
    r.read("ergebnis", l.ergebnis);
    r.read("alsVorschlag", l.alsVorschlag);
    return true;
}

void toJson(JsonWriter& w, const FlowLauf& l)
{
    JsonObjectWriter o(w);
    o.write("id", l.id);
    o.write("flowId", l.flowId);
    // The name is stored beside the id, so an entry can be labelled without looking up the rule.
    o.write("flowName", l.flowName);
    o.write("zeit", l.zeit);
    o.write("ausloeser", l.ausloeser);
    o.write("ergebnis", l.ergebnis);
    o.write("alsVorschlag", l.alsVorschlag);
}

} // namespace kx
