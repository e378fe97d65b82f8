/*
 * Turns meeting minutes into JSON and back, with one reader and one writer per struct. The
 * document's own pair comes last and relies on the overloads above it for its lists of structs.
 * Each reader first checks that the value is an object and returns false before touching its
 * target if it is not; past that check it returns true whatever the single reads find. Reader and
 * writer name the same keys, so a key has to be changed in both.
 */
#include "model/ProtokollDoc.h"

namespace kx {

bool fromJson(const JsonValue& v, ProtokollDoc::Verantwortlichkeit& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("person", out.person);
    r.read("rolle", out.rolle);
    r.read("verantwortung", out.verantwortung);
    return true;
}

void toJson(JsonWriter& w, const ProtokollDoc::Verantwortlichkeit& in)
{
    JsonObjectWriter o(w);
    o.write("person", in.person);
    o.write("rolle", in.rolle);
    o.write("verantwortung", in.verantwortung);
}

bool fromJson(const JsonValue& v, ProtokollDoc::ProtokollTodo& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("aufgabe", out.aufgabe);
    r.read("verantwortlich", out.verantwortlich);
    r.read("termin", out.termin);
    return true;
}

void toJson(JsonWriter& w, const ProtokollDoc::ProtokollTodo& in)
{
    JsonObjectWriter o(w);
    o.write("aufgabe", in.aufgabe);
    o.write("verantwortlich", in.verantwortlich);
    o.write("termin", in.termin);
}

bool fromJson(const JsonValue& v, ProtokollDoc::Termin& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("termin", out.termin);
    r.read("was", out.was);
    return true;
}

void toJson(JsonWriter& w, const ProtokollDoc::Termin& in)
{
    JsonObjectWriter o(w);
    o.write("termin", in.termin);
    o.write("was", in.was);
}

bool fromJson(const JsonValue& v, ProtokollDoc& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("projekt", out.projekt);
    r.read("titel", out.titel);
    r.read("anlass", out.anlass);
    r.read("teilnehmende", out.teilnehmende);
    r.read("hinweis", out.hinweis);
    r.read("kontext", out.kontext);
    r.read("verantwortlichkeiten", out.verantwortlichkeiten);
    r.read("festlegungen", out.festlegungen);
    r.read("todos", out.todos);
    r.read("termine", out.termine);
    // The key is spelled with an underscore while the member is in camel case. The writer uses the
    // same spelling; changing it on one side alone would part the two.
    r.read("naechster_meilenstein", out.naechsterMeilenstein);
    return true;
}

void toJson(JsonWriter& w, const ProtokollDoc& in)
{
    JsonObjectWriter o(w);
    o.write("projekt", in.projekt);
    o.write("titel", in.titel);
    o.write("anlass", in.anlass);
    o.write("teilnehmende", in.teilnehmende);
    o.write("hinweis", in.hinweis);
    o.write("kontext", in.kontext);
    o.write("verantwortlichkeiten", in.verantwortlichkeiten);
    o.write("festlegungen", in.festlegungen);
    o.write("todos", in.todos);
    o.write("termine", in.termine);
    o.write("naechster_meilenstein", in.naechsterMeilenstein);
}

} // namespace kx
