/*
 * Builds note versions and maps them to and from JSON; the number is taken from the caller as
 * given.
 */
#include "model/NotizFassung.h"

namespace kx {

NotizFassung NotizFassung::neu(qint64 nummer, const QString& text, std::optional<QUuid> autorId)
{
    // The values are matched to the fields by position, so this list must follow the declaration
    // order in NotizFassung.
    return NotizFassung{QUuid::createUuid(), nummer, text, Date::now(), autorId};
}

bool fromJson(const JsonValue& v, NotizFassung& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", out.id);
    r.read("nummer", out.nummer);
    r.read("text", out.text);
    r.readDateOrNow("zeitpunkt", out.zeitpunkt);
    r.read("autorId", out.autorId);
    return true;
}

void toJson(JsonWriter& w, const NotizFassung& in)
{
    JsonObjectWriter o(w);
    o.write("id", in.id);
    o.write("nummer", in.nummer);
    o.write("text", in.text);
    o.write("zeitpunkt", in.zeitpunkt);
    o.writeIfPresent("autorId", in.autorId);
}

} // namespace kx
