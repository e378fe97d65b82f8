/*
 * Creates log entries stamped with a new id and the current time, and maps their three fields to
 * and from JSON under the same keys.
 */
#include "model/NotizEintrag.h"

namespace kx {

NotizEintrag NotizEintrag::neu(const QString& text)
{
    NotizEintrag e;
    e.id = QUuid::createUuid();
    e.zeit = Date::now();
    e.text = text;
    return e;
}

bool fromJson(const JsonValue& v, NotizEintrag& e)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", e.id);
    r.readDateOrNow("zeit", e.zeit);
    r.read("text", e.text);
    return true;
}

void toJson(JsonWriter& w, const NotizEintrag& e)
{
    JsonObjectWriter o(w);
    o.write("id", e.id);
    o.write("zeit", e.zeit);
    o.write("text", e.text);
}

} // namespace kx
