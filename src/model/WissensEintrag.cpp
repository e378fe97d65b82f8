/*
 * Converts a knowledge base entry to and from a JSON object. Reading turns down a value that is no
 * object before it touches the entry, and reports success for any object, whatever its fields
 * hold.
 */
#include "model/WissensEintrag.h"

namespace kx {

bool fromJson(const JsonValue& v, WissensEintrag& e)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", e.id);
    r.read("art", e.art);
    r.read("name", e.name);
    r.read("url", e.url);
    r.read("umgebung", e.umgebung);
    r.read("zugangshinweis", e.zugangshinweis);
    r.read("notiz", e.notiz);
    return true;
}

void toJson(JsonWriter& w, const WissensEintrag& e)
{
    JsonObjectWriter o(w);
    o.write("id", e.id);
    o.write("art", e.art);
    o.write("name", e.name);
    o.write("url", e.url);
    o.write("umgebung", e.umgebung);
    o.write("zugangshinweis", e.zugangshinweis);
    o.write("notiz", e.notiz);
}

} // namespace kx
