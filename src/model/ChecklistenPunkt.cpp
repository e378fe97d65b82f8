/*
 * Reads and writes one checklist item as a JSON object; both directions share the same three keys
 * and have to change together.
 */
#include "model/ChecklistenPunkt.h"

namespace kx {

bool fromJson(const JsonValue& v, ChecklistenPunkt& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.read("text", p.text);
    r.read("erledigt", p.erledigt);
    return true;
}

void toJson(JsonWriter& w, const ChecklistenPunkt& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("text", p.text);
    o.write("erledigt", p.erledigt);
}

} // namespace kx
