/*
 * Maps a booking of hours to and from a JSON object, including its list of documents. Reading
 * fails just for a value that is no object; the single reads are not checked.
 */
#include "model/Taetigkeit.h"

#include <algorithm>

namespace kx {

bool fromJson(const JsonValue& v, Taetigkeit& t)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", t.id);
    r.readDateOrNow("datum", t.datum);
    r.read("stunden", t.stunden);
    r.read("notiz", t.notiz);
    r.read("personId", t.personId);
    r.read("dokumente", t.dokumente);
    r.readDateOrNow("erstelltAm", t.erstelltAm);
    // Read independently of the billing type below, so a stored pair that disagrees is kept as it
    // is.
    r.read("fakturierbar", t.fakturierbar);
    r.read("abrechnungsartId", t.abrechnungsartId);
    return true;
}

void toJson(JsonWriter& w, const Taetigkeit& t)
{
    JsonObjectWriter o(w);
    o.write("id", t.id);
    o.write("datum", t.datum);
    o.write("stunden", t.stunden);
    o.write("notiz", t.notiz);
    // Without a person the key is left out.
    o.writeIfPresent("personId", t.personId);
    o.write("dokumente", t.dokumente);
    o.write("erstelltAm", t.erstelltAm);
    o.write("fakturierbar", t.fakturierbar);
    o.writeIfPresent("abrechnungsartId", t.abrechnungsartId);
}

} // namespace kx
