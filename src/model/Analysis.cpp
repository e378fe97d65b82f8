#include "model/Analysis.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>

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

// The entries a list's change left in place and where they are now.
struct Abgleich {
    Stellen stellen;
    std::vector<bool> vergeben; // places of the new list taken
    std::size_t anfang = 0; // the changed stretch, in the old and the new list
    std::size_t endeVorher = 0;
    std::size_t endeJetzt = 0;

    void paar(std::size_t i, std::size_t j)
    {
        stellen[i] = j;
        vergeben[j] = true;
    }
};

// Whether entry i of the old list is entry j of the new one by its text now or before.
struct Gleich {
    const std::vector<QString>& vorher;
    const std::vector<QString>& jetzt;
    const std::vector<QString>* frueher; // none, or as long as vorher

    bool operator()(std::size_t i, std::size_t j) const
    {
        return vorher[i] == jetzt[j] || (frueher && (*frueher)[i] == jetzt[j]);
    }
};

// Within the changed stretch, the most entries that kept their order: where a
// text stands twice, its neighbours tell which one is meant. A stretch too
// long for that is left to the texts alone.
void gleicheFolge(const Gleich& gleich, Abgleich& a)
{
    const std::size_t n = a.endeVorher - a.anfang;
    const std::size_t m = a.endeJetzt - a.anfang;
    constexpr std::size_t hoechstens = std::size_t(1) << 18; // lengths up to 512 fit 16 bits
    if (n == 0 || m == 0 || n > hoechstens / m)
        return;
    // laenge(i, j): the longest common run of the stretches from i and from j on.
    std::vector<std::uint16_t> tabelle((n + 1) * (m + 1));
    const auto laenge = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return tabelle[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            laenge(i, j) = gleich(a.anfang + i, a.anfang + j) ? std::uint16_t(laenge(i + 1, j + 1) + 1)
                                                             : std::max(laenge(i + 1, j), laenge(i, j + 1));
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (gleich(a.anfang + i, a.anfang + j) && laenge(i, j) == laenge(i + 1, j + 1) + 1)
            a.paar(a.anfang + i++, a.anfang + j++);
        else if (laenge(i + 1, j) >= laenge(i, j + 1))
            ++i;
        else
            ++j;
    }
}

// Within the changed stretch, the k-th entry of a text not yet found is the
// k-th of that text not yet taken: it moved, or others came or went around it.
void gleicheTexte(const std::vector<QString>& texte, const std::vector<QString>& jetzt, Abgleich& a)
{
    QHash<QString, std::vector<std::size_t>> orte;
    for (std::size_t j = a.anfang; j < a.endeJetzt; ++j)
        if (!a.vergeben[j])
            orte[jetzt[j]].push_back(j);
    QHash<QString, std::size_t> genommen;
    for (std::size_t i = a.anfang; i < a.endeVorher; ++i) {
        if (a.stellen[i])
            continue;
        const auto ort = orte.constFind(texte[i]);
        if (ort == orte.cend())
            continue;
        std::size_t& k = genommen[texte[i]];
        if (k < ort->size())
            a.paar(i, (*ort)[k++]);
    }
}

// An entry not found, alone between found neighbours whose new places hold
// one entry not found either: that entry is it, edited. A longer run (a new
// analysis, a list rewritten) is not guessed at: typing into it is named, not
// written over another's entry.
void geaenderteTexte(Abgleich& a)
{
    const std::size_t n = a.stellen.size();
    const std::size_t m = a.vergeben.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool allein = (i == 0 || a.stellen[i - 1]) && (i + 1 == n || a.stellen[i + 1]);
        if (a.stellen[i] || !allein)
            continue;
        const std::size_t unten = i == 0 ? 0 : *a.stellen[i - 1] + 1;
        const std::size_t oben = i + 1 == n ? m : *a.stellen[i + 1];
        if (oben == unten + 1 && !a.vergeben[unten])
            a.paar(i, unten);
    }
}

} // namespace

std::vector<std::optional<std::size_t>> eintragsStellen(const std::vector<QString>& vorher,
                                                        const std::vector<QString>& jetzt,
                                                        const std::vector<QString>& frueher)
{
    const std::size_t n = vorher.size();
    const std::size_t m = jetzt.size();
    Abgleich a{.stellen = Stellen(n), .vergeben = std::vector<bool>(m)};
    const bool mitFrueherem = frueher.size() == n;
    const Gleich gleich{vorher, jetzt, mitFrueherem ? &frueher : nullptr};
    // Most changes add, remove or edit one entry: the rest stays before and after it.
    while (a.anfang < n && a.anfang < m && gleich(a.anfang, a.anfang)) {
        a.paar(a.anfang, a.anfang);
        ++a.anfang;
    }
    a.endeVorher = n;
    a.endeJetzt = m;
    while (a.endeVorher > a.anfang && a.endeJetzt > a.anfang && gleich(a.endeVorher - 1, a.endeJetzt - 1))
        a.paar(--a.endeVorher, --a.endeJetzt);
    gleicheFolge(gleich, a);
    gleicheTexte(vorher, jetzt, a);
    if (mitFrueherem)
        gleicheTexte(frueher, jetzt, a);
    geaenderteTexte(a);
    return std::move(a.stellen);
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
