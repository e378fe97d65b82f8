/*
 * Maps a suggestion to and from a JSON object. Reader and writer name the same keys, so a field
 * added to one must be added to the other or it is lost when a project is stored and read again.
 * Nothing is checked across fields: whether the fields filled suit the kind of suggestion is left
 * to the caller.
 */
#include "model/PLVorschlag.h"

namespace kx {

bool fromJson(const JsonValue& v, PLVorschlag& s)
{
    JsonRecord r(v);
    // A value that is no object is refused before any field of s is touched, so the caller's
    // record stays as it was.
    if (!r.isObject())
        return false;
    r.readId("id", s.id);
    r.read("quelle", s.quelle);
    r.read("quelleLabel", s.quelleLabel);
    r.read("typ", s.typ);
    r.read("beschreibung", s.beschreibung);
    r.read("belegText", s.belegText);
    r.read("belegSessionId", s.belegSessionId);
    r.read("belegZeitmarke", s.belegZeitmarke);
    r.read("belegNotizId", s.belegNotizId);
    r.read("belegFassung", s.belegFassung);
    r.read("aufgabeId", s.aufgabeId);
    r.read("duplikatVonId", s.duplikatVonId);
    r.read("zielStatus", s.zielStatus);
    r.read("restaufwandPT", s.restaufwandPT);
    r.read("neuerTitel", s.neuerTitel);
    r.read("gateId", s.gateId);
    r.read("neueArt", s.neueArt);
    r.read("faellig", s.faellig);
    r.read("ownerName", s.ownerName);
    r.read("score", s.score);
    r.read("zustand", s.zustand);
    r.readDateOrNow("erstelltAm", s.erstelltAm);
    r.read("entschiedenAm", s.entschiedenAm);
    return true;
}

void toJson(JsonWriter& w, const PLVorschlag& s)
{
    JsonObjectWriter o(w);
    o.write("id", s.id);
    o.write("quelle", s.quelle);
    o.write("quelleLabel", s.quelleLabel);
    o.write("typ", s.typ);
    o.write("beschreibung", s.beschreibung);
    o.write("belegText", s.belegText);
    // Optional fields go through writeIfPresent, while plain strings such as neuerTitel and
    // ownerName are passed to write whatever they hold.
    o.writeIfPresent("belegSessionId", s.belegSessionId);
    o.writeIfPresent("belegZeitmarke", s.belegZeitmarke);
    o.writeIfPresent("belegNotizId", s.belegNotizId);
    o.writeIfPresent("belegFassung", s.belegFassung);
    o.writeIfPresent("aufgabeId", s.aufgabeId);
    o.writeIfPresent("duplikatVonId", s.duplikatVonId);
    o.writeIfPresent("zielStatus", s.zielStatus);
    o.writeIfPresent("restaufwandPT", s.restaufwandPT);
    o.write("neuerTitel", s.neuerTitel);
    o.writeIfPresent("gateId", s.gateId);
    o.write("neueArt", s.neueArt);
    o.writeIfPresent("faellig", s.faellig);
    o.write("ownerName", s.ownerName);
    o.writeIfPresent("score", s.score);
    o.write("zustand", s.zustand);
    o.write("erstelltAm", s.erstelltAm);
    o.writeIfPresent("entschiedenAm", s.entschiedenAm);
}

} // namespace kx
