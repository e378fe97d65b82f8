/*
 * Reads and writes one project document as a JSON object. Both directions use the same keys, with
 * the id left out of both, so two readings of the same text give documents that compare unequal.
 */
#include "model/ProjektDokument.h"

namespace kx {

bool fromJson(const JsonValue& v, ProjektDokument& d)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // An id remembered from before a reload finds nothing afterwards; dokumentEntfernen needs the
    // id of the copy now in memory.
    d.id = QUuid::createUuid();
    r.read("name", d.name);
    r.read("originalPath", d.originalPath);
    r.read("text", d.text);
    r.readDateOrNow("addedAt", d.addedAt);
    r.read("dateiBase64", d.dateiBase64);
    r.read("mimeTyp", d.mimeTyp);
    r.read("groesse", d.groesse);
    r.read("art", d.art);
    r.read("herkunftSessionId", d.herkunftSessionId);
    r.read("ordnerId", d.ordnerId);
    r.read("ausgechecktVon", d.ausgechecktVon);
    r.read("ausgechecktAm", d.ausgechecktAm);
    r.read("fassung", d.fassung);
    return true;
}

void toJson(JsonWriter& w, const ProjektDokument& d)
{
    // A new field needs a line here and in fromJson under the same key.
    JsonObjectWriter o(w);
    o.write("name", d.name);
    o.write("originalPath", d.originalPath);
    o.write("text", d.text);
    o.write("addedAt", d.addedAt);
    o.writeIfPresent("dateiBase64", d.dateiBase64);
    o.writeIfPresent("mimeTyp", d.mimeTyp);
    o.writeIfPresent("groesse", d.groesse);
    o.write("art", d.art);
    o.writeIfPresent("herkunftSessionId", d.herkunftSessionId);
    o.writeIfPresent("ordnerId", d.ordnerId);
    o.writeIfPresent("ausgechecktVon", d.ausgechecktVon);
    o.writeIfPresent("ausgechecktAm", d.ausgechecktAm);
    o.write("fassung", d.fassung);
}

} // namespace kx
