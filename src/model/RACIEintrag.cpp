/*
 * Reads and writes one RACI row as JSON, without its id.
 */
#include "model/RACIEintrag.h"

namespace kx {

bool fromJson(const JsonValue& v, RACIEintrag& e)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // Two reads of the same row compare unequal, as operator== includes the id; finding a row
    // again after a re-read takes a comparison of its texts.
    e.id = QUuid::createUuid();
    r.read("aufgabe", e.aufgabe);
    r.read("responsible", e.responsible);
    r.read("accountable", e.accountable);
    r.read("consulted", e.consulted);
    r.read("informed", e.informed);
    return true;
}

void toJson(JsonWriter& w, const RACIEintrag& e)
{
    JsonObjectWriter o(w);
    o.write("aufgabe", e.aufgabe);
    o.write("responsible", e.responsible);
    o.write("accountable", e.accountable);
    o.write("consulted", e.consulted);
    o.write("informed", e.informed);
}

} // namespace kx
