#include "model/Analysis.h"

#include <QSet>

namespace kx {

namespace {

// Tasks point back to an action item by id, so two items of one meeting must
// never share one (an LLM answer or an edited file may repeat it).
void eindeutigeIds(std::vector<Todo>& todos)
{
    QSet<QUuid> gesehen;
    for (Todo& t : todos) {
        if (t.id.isNull() || gesehen.contains(t.id))
            t.id = QUuid::createUuid();
        gesehen.insert(t.id);
    }
}

} // namespace

bool fromJson(const JsonValue& v, Analysis& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("titel", out.titel);
    r.read("summary", out.summary);
    r.read("teilnehmer", out.teilnehmer);
    r.read("themen", out.themen);
    r.read("entscheidungen", out.entscheidungen);
    r.read("todos", out.todos);
    eindeutigeIds(out.todos);
    r.read("offene_fragen", out.offeneFragen);
    r.read("empfehlungen", out.empfehlungen);
    return true;
}

void toJson(JsonWriter& w, const Analysis& in)
{
    JsonObjectWriter o(w);
    o.write("titel", in.titel);
    o.write("summary", in.summary);
    o.write("teilnehmer", in.teilnehmer);
    o.write("themen", in.themen);
    o.write("entscheidungen", in.entscheidungen);
    o.write("todos", in.todos);
    o.write("offene_fragen", in.offeneFragen);
    o.write("empfehlungen", in.empfehlungen);
}

} // namespace kx
