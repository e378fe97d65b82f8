/*
 * Reads the model's JSON for the meeting tasks into the answer records. Each answer has one
 * overload for the enclosing object, which reads the list, and one for a single entry. Most
 * entries are refused when a field has the wrong type, while a NotizHandlung is filled field by
 * field; the name mapping also insists that its list is there.
 */
#include "ai/MeetingAntworten.h"

namespace kx {

// Stops at the first unreadable field and leaves the earlier ones filled, so out counts only when
// this returns true. aufgabeId is not read here: the JSON gives only the number.
bool fromJson(const JsonValue& v, MeetingRueckmeldungen::Kandidat& out)
{
    JsonRecord r(v);
    // A value of the wrong type makes the entry unreadable; missing or null leaves a field absent.
    return r.isObject() && r.readChecked("nummer", out.nummer) && r.readChecked("typ", out.typ)
        && r.readChecked("aussage", out.aussage) && r.readChecked("restaufwand_pt", out.restaufwandPt);
}

bool fromJson(const JsonValue& v, MeetingRueckmeldungen& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // The outcome is not checked: an object without this list still counts as an answer, one with
    // no candidates.
    r.read("kandidaten", out.kandidaten);
    return true;
}

// An entry with only "falsch" is accepted and leaves the other two absent; whoever uses it must
// check for that.
bool fromJson(const JsonValue& v, NameMappingResult::Eintrag& out)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("falsch", out.falsch) && r.readChecked("richtig", out.richtig)
        && r.readChecked("person", out.person);
}

bool fromJson(const JsonValue& v, NameMappingResult& out)
{
    JsonRecord r(v);
    // The list is the answer: without it the model did not follow the schema.
    if (!r.isObject() || !r.value("korrekturen").isArray()) {
        // An empty array does not end here: having nothing to correct is a valid answer, a missing
        // or null list is not.
        noteDecodeFailure(QStringLiteral("Schlüssel „korrekturen“ fehlt"));
        return false;
    }
    r.read("korrekturen", out.korrekturen);
    return true;
}

// datum is kept as text; whether it is a real date is not checked here.
bool fromJson(const JsonValue& v, DeadlineResult::Eintrag& out)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("index", out.index) && r.readChecked("datum", out.datum);
}

bool fromJson(const JsonValue& v, DeadlineResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("fristen", out.fristen);
    return true;
}

// sessionId stays unset, as the JSON names the session only by its number in meeting.
bool fromJson(const JsonValue& v, SnippetVorschlaege::Snippet& out)
{
    JsonRecord r(v);
    return r.isObject() && r.readChecked("meeting", out.meeting) && r.readChecked("zeitmarke", out.zeitmarke)
        && r.readChecked("titel", out.titel) && r.readChecked("zitat", out.zitat);
}

bool fromJson(const JsonValue& v, SnippetVorschlaege& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("snippets", out.snippets);
    return true;
}

// Succeeds for every object, even an empty one, so an action can come out with an empty titel.
bool fromJson(const JsonValue& v, NotizHandlung& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // Each field on its own: an unreadable value gives that field's default.
    r.read("titel", out.titel);
    r.read("art", out.art);
    r.read("owner", out.owner);
    r.read("frist", out.frist);
    r.read("beleg", out.beleg);
    return true;
}

bool fromJson(const JsonValue& v, NotizAnalyseResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("handlungen", out.handlungen);
    return true;
}

} // namespace kx
