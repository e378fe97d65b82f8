/*
 * Turns the parsed JSON of an AI answer into plain records, an overload returning false when the
 * value doesn't have the shape it needs. The whole result asks only for an object and then reads
 * key by key, so true doesn't mean that a given field was filled.
 */
#include "model/ProjectAIResult.h"

namespace kx {

bool fromJson(const JsonValue& v, AISchritt& out)
{
    // The short form: a plain text sets titel alone, and the other three fields keep what out
    // already held.
    if (const auto titel = v.toString()) {
        out.titel = *titel;
        return true;
    }
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("titel", out.titel);
    r.read("beschreibung", out.beschreibung);
    r.read("zitat", out.zitat);
    r.read("meeting", out.meeting);
    return true;
}

// In the three proposal records a key may be missing or null, but a value of
// the wrong type makes the element unreadable.
bool fromJson(const JsonValue& v, AIMilestone& out)
{
    JsonRecord r(v);
    // The chain stops at the first failing key, so after false out may be half filled: titel is
    // read before a datum of the wrong type fails.
    return r.isObject() && r.readChecked("titel", out.titel) && r.readChecked("datum", out.datum);
}

bool fromJson(const JsonValue& v, AIRisiko& out)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("titel", out.titel)
        && r.readChecked("wahrscheinlichkeit", out.wahrscheinlichkeit) && r.readChecked("auswirkung", out.auswirkung)
        && r.readChecked("gegenmassnahme", out.gegenmassnahme);
}

bool fromJson(const JsonValue& v, AIAufgabenUpdate& out)
{
    JsonRecord r(v);
    // A missing nummer passes as well, so it must be tested before use.
    return r.isObject() && r.readChecked("nummer", out.nummer) && r.readChecked("titel", out.titel)
        && r.readChecked("datum", out.datum) && r.readChecked("notiz_ergaenzung", out.notizErgaenzung);
}

bool fromJson(const JsonValue& v, ProjectAIResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("status", out.status);
    r.read("summary", out.summary);
    r.read("offene_topics", out.offeneTopics);
    r.read("naechste_schritte", out.naechsteSchritte);
    r.read("struktur", out.struktur);
    r.read("governance", out.governance);
    r.read("beteiligte", out.beteiligte);
    r.read("raci", out.raci);
    r.read("milestones", out.milestones);
    r.read("risiken", out.risiken);
    r.read("aufgaben_updates", out.aufgabenUpdates);
    return true;
}

} // namespace kx
