/*
 * Reads the JSON answers of the board and staffing tasks into their records, with two degrees of
 * strictness. Readers of list entries refuse the entry on one wrongly typed field, while readers
 * of whole answers fail just when the value is no object. One bad entry or list therefore does not
 * cost the rest of the answer.
 */
#include "ai/BoardAntworten.h"

namespace kx {

// Entries read every field checked, so a wrongly typed value rejects the
// entry; their lists are read skipping, so only that entry is lost.

bool fromJson(const JsonValue& v, ConsolidateEntry& e)
{
    // The chain stops at the first field that fails, so after false the entry may be half filled
    // and must be dropped.
    JsonRecord r(v);
    return r.isObject() && r.readChecked("titel", e.titel) && r.readChecked("datum", e.datum)
        && r.readChecked("verantwortlich", e.verantwortlich) && r.readChecked("quellen", e.quellen);
}

bool fromJson(const JsonValue& v, ConsolidateResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // The results of read() are ignored on purpose: a list that cannot be read does not fail the
    // other three.
    r.read("milestones", out.milestones);
    r.read("aufgaben", out.aufgaben);
    r.read("topics", out.topics);
    r.read("entfallen", out.entfallen);
    return true;
}

bool fromJson(const JsonValue& v, OrchestrierungResult::Zuweisung& z)
{
    JsonRecord r(v);
    // A number sent as text, such as "3", drops this assignment but not its neighbours.
    return r.isObject() && r.readChecked("nummer", z.nummer) && r.readChecked("person", z.person)
        && r.readChecked("begruendung", z.begruendung);
}

bool fromJson(const JsonValue& v, OrchestrierungResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("einschaetzung", out.einschaetzung);
    r.read("zuweisungen", out.zuweisungen);
    r.read("massnahmen", out.massnahmen);
    return true;
}

// Each field on its own: a wrongly typed one is absent, the others stay.
bool fromJson(const JsonValue& v, RueckmeldungKlassifikation& k)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("typ", k.typ);
    // An effort sent as the text "2" stays absent, while the type read before it is kept.
    r.read("restaufwand_pt", k.restaufwandPt);
    r.read("abhaengig_von_nummer", k.abhaengigVonNummer);
    r.read("zusammenfassung", k.zusammenfassung);
    return true;
}

bool fromJson(const JsonValue& v, RaciKonsolidierung::Zeile& z)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("aufgabe", z.aufgabe) && r.readChecked("responsible", z.responsible)
        && r.readChecked("accountable", z.accountable) && r.readChecked("consulted", z.consulted)
        && r.readChecked("informed", z.informed) && r.readChecked("quellen", z.quellen);
}

bool fromJson(const JsonValue& v, RaciKonsolidierung::Entfernt& e)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("nummer", e.nummer) && r.readChecked("grund", e.grund);
}

bool fromJson(const JsonValue& v, RaciKonsolidierung& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("zeilen", out.zeilen);
    r.read("entfernt", out.entfernt);
    return true;
}

bool fromJson(const JsonValue& v, HygieneErgebnis::Duplikat& d)
{
    JsonRecord r(v);
    // Numbers are not checked for range here; BacklogHygiene compares them with the list it sent
    // and skips what does not fit.
    return r.isObject() && r.readChecked("a", d.a) && r.readChecked("b", d.b) && r.readChecked("score", d.score)
        && r.readChecked("begruendung", d.begruendung);
}

bool fromJson(const JsonValue& v, HygieneErgebnis::Fund& f)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("nummer", f.nummer) && r.readChecked("begruendung", f.begruendung);
}

bool fromJson(const JsonValue& v, HygieneErgebnis& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("duplikate", out.duplikate);
    r.read("bereits_erledigt", out.bereitsErledigt);
    r.read("vermutlich_erledigt", out.vermutlichErledigt);
    r.read("verwaiste", out.verwaiste);
    return true;
}

} // namespace kx
