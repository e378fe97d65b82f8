#include "model/Analysis.h"

#include <QHash>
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

using Stellen = std::vector<std::optional<std::size_t>>;

// Within the stretch that changed, the k-th entry of a text is the k-th entry
// of that text now: it moved, or others came or went around it.
void gleicheTexte(const std::vector<QString>& vorher, const std::vector<QString>& jetzt, std::size_t anfang,
                  std::size_t endeVorher, std::size_t endeJetzt, Stellen& stellen)
{
    QHash<QString, std::vector<std::size_t>> orte;
    for (std::size_t j = anfang; j < endeJetzt; ++j)
        orte[jetzt[j]].push_back(j);
    QHash<QString, std::size_t> genommen;
    for (std::size_t i = anfang; i < endeVorher; ++i) {
        const auto ort = orte.constFind(vorher[i]);
        std::size_t& k = genommen[vorher[i]];
        if (ort != orte.cend() && k < ort->size())
            stellen[i] = (*ort)[k++];
    }
}

// An entry not found, alone between found neighbours whose new places hold
// one entry not found either: that entry is it, edited. A longer run (a new
// analysis, a list rewritten) is not guessed at: typing into it is named, not
// written over another's entry.
void geaenderteTexte(std::size_t m, Stellen& stellen)
{
    std::vector<bool> vergeben(m);
    for (const auto& s : stellen)
        if (s)
            vergeben[*s] = true;
    const std::size_t n = stellen.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool allein = (i == 0 || stellen[i - 1]) && (i + 1 == n || stellen[i + 1]);
        if (stellen[i] || !allein)
            continue;
        const std::size_t unten = i == 0 ? 0 : *stellen[i - 1] + 1;
        const std::size_t oben = i + 1 == n ? m : *stellen[i + 1];
        if (oben == unten + 1 && !vergeben[unten]) {
            stellen[i] = unten;
            vergeben[unten] = true;
        }
    }
}

} // namespace

std::vector<std::optional<std::size_t>> eintragsStellen(const std::vector<QString>& vorher,
                                                        const std::vector<QString>& jetzt)
{
    const std::size_t n = vorher.size();
    const std::size_t m = jetzt.size();
    Stellen stellen(n);
    // Linear throughout: a list from a peer may be long.
    std::size_t anfang = 0;
    for (; anfang < n && anfang < m && vorher[anfang] == jetzt[anfang]; ++anfang)
        stellen[anfang] = anfang;
    std::size_t ende = 0;
    for (; ende < n - anfang && ende < m - anfang && vorher[n - 1 - ende] == jetzt[m - 1 - ende]; ++ende)
        stellen[n - 1 - ende] = m - 1 - ende;
    gleicheTexte(vorher, jetzt, anfang, n - ende, m - ende, stellen);
    geaenderteTexte(m, stellen);
    return stellen;
}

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
