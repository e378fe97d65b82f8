#include "model/Rueckmeldung.h"

namespace kx {

Rueckmeldung Rueckmeldung::neu(const QUuid& aufgabeId, Typ typ, const QString& text, const QString& quelle,
                               std::optional<double> restaufwandPT)
{
    Rueckmeldung r;
    r.id = QUuid::createUuid();
    r.aufgabeId = aufgabeId;
    r.typ = typ;
    r.text = text;
    r.restaufwandPT = restaufwandPT;
    r.datum = Date::now();
    r.quelle = quelle;
    return r;
}

bool fromJson(const JsonValue& v, Rueckmeldung& m)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", m.id);
    r.readId("aufgabeId", m.aufgabeId);
    r.read("typ", m.typ);
    r.read("text", m.text);
    r.read("restaufwandPT", m.restaufwandPT);
    r.read("statusAlt", m.statusAlt);
    r.read("statusNeu", m.statusNeu);
    r.readDateOrNow("datum", m.datum);
    r.read("quelle", m.quelle);
    return true;
}

void toJson(JsonWriter& w, const Rueckmeldung& m)
{
    JsonObjectWriter o(w);
    o.write("id", m.id);
    o.write("aufgabeId", m.aufgabeId);
    o.write("typ", m.typ);
    o.write("text", m.text);
    o.writeIfPresent("restaufwandPT", m.restaufwandPT);
    o.writeIfPresent("statusAlt", m.statusAlt);
    o.writeIfPresent("statusNeu", m.statusNeu);
    o.write("datum", m.datum);
    o.write("quelle", m.quelle);
}

} // namespace kx
