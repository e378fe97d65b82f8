#include "model/Verfuegbarkeit.h"

namespace kx {

bool fromJson(const JsonValue& v, Verfuegbarkeit& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.readDateOrNow("von", p.von);
    r.readDateOrNow("bis", p.bis);
    r.read("prozent", p.prozent);
    r.read("art", p.art);
    r.read("notiz", p.notiz);
    return true;
}

void toJson(JsonWriter& w, const Verfuegbarkeit& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("von", p.von);
    o.write("bis", p.bis);
    o.write("prozent", p.prozent);
    o.write("art", p.art);
    o.write("notiz", p.notiz);
}

} // namespace kx
