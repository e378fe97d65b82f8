/*
 * Finds participants that are probably the same person and merges one into another. The search
 * prepares each named participant once, compares every pair, drops pairs listed in
 * keinDuplikatPaare and sorts the rest by score. The merge works on ids: it fills the gaps of the
 * target, redirects references in tasks, risks, corrections and RACI cells, and removes the source
 * last. The search changes nothing and returns copies, so its result outlives later changes to the
 * list but does not follow them.
 */
#include "model/Project.h"
#include "model/TextMatch.h"

#include "base/Graphemes.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kx {

namespace {

// A name cut into user-perceived characters, each given a small number, so
// prefixes and edit distances compare integers instead of texts.
using Zeichen = std::vector<int>;

// Numbers are comparable only when they come from the same instance, which is why one search
// shares a single one across its participants.
class ZeichenVorrat {
public:
    Zeichen zerlegen(const QString& text)
    {
        Zeichen out;
        for (const QString& cluster : Graphemes::split(text)) {
            const auto it = m_nummern.constFind(cluster);
            // A new character gets the current size of the table as its number: in an empty table
            // "anna" becomes 0, 1, 1, 0.
            out.push_back(it != m_nummern.cend() ? *it : *m_nummern.insert(cluster, int(m_nummern.size())));
        }
        return out;
    }

private:
    QHash<QString, int> m_nummern;
};

bool beginntMit(const Zeichen& text, const Zeichen& prefix)
{
    // The size check must come first, since std::equal reads as many elements from text as prefix
    // has.
    return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

// Whether the edit distance is at most `grenze`; stops as soon as a whole
// row of the table is beyond it.
bool hoechstensEntfernt(const Zeichen& a, const Zeichen& b, size_t grenze)
{
    // Each edit changes the length by at most one, so a larger difference in length already rules
    // the pair out.
    const size_t differenz = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (differenz > grenze)
        return false;
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(previous.size());
    // Turning an empty text into the first j characters of b takes j insertions.
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        size_t zeilenMinimum = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The three ways to reach a cell are a deletion, an insertion and a replacement, the
            // last free for equal characters. "meier" and "maier" differ in one replacement, so
            // their distance is 1.
            const size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
            zeilenMinimum = std::min(zeilenMinimum, current[j]);
        }
        // Values in later rows never fall below the minimum of this one, so the result can no
        // longer come within the limit.
        if (zeilenMinimum > grenze)
            return false;
        // After the swap the finished row is in previous, which is also where the result is read
        // after the last round.
        std::swap(previous, current);
    }
    return previous[b.size()] <= grenze;
}

// The reasons are data of a pair, shown and printed unchanged.
const char16_t* const grundIdentisch = u"identischer Name";
const char16_t* const grundSchreibweise = u"sehr ähnliche Schreibweise";
const char16_t* const grundVorname = u"Vorname passt zum vollen Namen";
const char16_t* const grundOrganisation = u"gleicher Vorname, gleiche Organisation/Funktion";

// The score only ranks the pairs; the reason points to one of the constants above, so it needs no
// owner.
struct Befund {
    const char16_t* grund;
    qint64 score;
};

// What the comparison needs of one participant, folded and split once per
// search instead of once per pair.
struct Vorbereitet {
    // Points into the project's list, so a prepared entry must not outlive a change to that list.
    const Beteiligter* b = nullptr;
    QString name;           // folded words of the name
    Zeichen nameZeichen;
    qsizetype woerter = 0;  // words of the folded name
    QString vorname;        // its first word
    Zeichen vornameZeichen;
    bool hatOrganisation = false;
    QString organisation;   // folded words
    bool hatFunktion = false;
    Zeichen funktion;       // folded words of the first 30 characters
    qsizetype rohLaenge = 0; // characters of the name as stored
    QString key;            // upper-case id, half of a pair key

    Vorbereitet(const Beteiligter& beteiligter, ZeichenVorrat& vorrat)
        : b(&beteiligter)
    {
        name = TextMatch::words(beteiligter.name);
        nameZeichen = vorrat.zerlegen(name);
        const QStringList teile = name.split(u' ', Qt::SkipEmptyParts);
        woerter = teile.size();
        if (!teile.isEmpty())
            vorname = teile.first();
        vornameZeichen = vorrat.zerlegen(vorname);
        hatOrganisation = !beteiligter.organisation.isEmpty();
        organisation = TextMatch::words(beteiligter.organisation);
        hatFunktion = !beteiligter.funktion.isEmpty();
        // The cut comes before folding and keeps long descriptions from making the distance table
        // large.
        if (hatFunktion)
            funktion = vorrat.zerlegen(TextMatch::words(Graphemes::prefix(beteiligter.funktion, 30)));
        rohLaenge = Graphemes::count(beteiligter.name);
        key = beteiligter.id.toString(QUuid::WithoutBraces).toUpper();
    }
};

// One name a single word, the other's first word matching it.
bool vornamePasst(const Vorbereitet& p, const Vorbereitet& q)
{
    // The caller ensures that at least one name is a single word. If both are, p is taken as the
    // single name and q as the full one, whose first word is then the whole name.
    const bool pEinzeln = p.woerter == 1;
    const Vorbereitet& einzeln = pEinzeln ? p : q;
    const Vorbereitet& voll = pEinzeln ? q : p;
    const Zeichen& e = einzeln.nameZeichen;
    const Zeichen& v = voll.vornameZeichen;
    // Short names are too ambiguous as prefixes: "Jan" has three characters and so never matches
    // "Janine Berg", while "Alex" matches "Alexander Berg".
    if (e.size() < 4 || v.size() < 4)
        return false;
    return voll.vorname == einzeln.name || beginntMit(e, v) || beginntMit(v, e);
}

// Only the earlier participant's organisation as stored opens this test.
bool organisationPasst(const Vorbereitet& p, const Vorbereitet& q)
{
    if (!p.hatOrganisation)
        return false;
    const QString& op = p.organisation;
    const QString& oq = q.organisation;
    // An empty text is contained in every text, so without the two checks a missing organisation
    // would match any other.
    return !op.isEmpty() && !oq.isEmpty() && (op.contains(oq) || oq.contains(op));
}

bool funktionPasst(const Vorbereitet& p, const Vorbereitet& q)
{
    return p.hatFunktion && q.hatFunktion && hoechstensEntfernt(p.funktion, q.funktion, 6);
}

// The tests run from the strongest to the weakest and the first hit decides, so a pair gets one
// reason and the highest score it qualifies for.
std::optional<Befund> vergleiche(const Vorbereitet& p, const Vorbereitet& q)
{
    if (p.name == q.name)
        return Befund{grundIdentisch, 95};
    // Two edits are a large part of a short name, so names under six characters must match in
    // another way.
    if (p.nameZeichen.size() >= 6 && q.nameZeichen.size() >= 6 && hoechstensEntfernt(p.nameZeichen, q.nameZeichen, 2))
        return Befund{grundSchreibweise, 85};
    if (p.woerter == 1 || q.woerter == 1) {
        if (vornamePasst(p, q))
            return Befund{grundVorname, 75};
        // A single-word name ends here and never reaches the weaker test on organisation and
        // function.
        return std::nullopt;
    }
    const bool gleicherVorname = p.woerter > 0 && q.woerter > 0 && p.vorname == q.vorname;
    if (gleicherVorname && (organisationPasst(p, q) || funktionPasst(p, q)))
        return Befund{grundOrganisation, 60};
    return std::nullopt;
}

// A participant linked to the pool never merges away by default; otherwise
// the shorter name does, and on a tie the later one.
bool pMergesAway(const Vorbereitet& p, const Vorbereitet& q)
{
    if (p.b->personId.has_value() != q.b->personId.has_value())
        return !p.b->personId.has_value();
    return p.rohLaenge < q.rohLaenge;
}

QString paarKey(const Vorbereitet& p, const Vorbereitet& q)
{
    // Must have the same form as duplikatPaarKey, because the result is looked up among the stored
    // keys of excluded pairs.
    return p.key <= q.key ? p.key + u'|' + q.key : q.key + u'|' + p.key;
}

void uebernimmLeeres(QString& ziel, const QString& quelle)
{
    if (ziel.isEmpty())
        ziel = quelle;
}

void haengeZeileAn(QString& text, const QString& zeile)
{
    if (!text.isEmpty())
        text += u'\n';
    text += zeile;
}

void ersetzeId(std::optional<QUuid>& feld, const QUuid& alt, const QUuid& neu)
{
    // An unset field equals no id and so stays unset.
    if (feld == alt)
        feld = neu;
}

} // namespace

QString Project::BeteiligtenDublette::id() const
{
    return duplikatPaarKey(a.id, b.id);
}

std::vector<Project::BeteiligtenDublette> Project::beteiligteDubletten() const
{
    ZeichenVorrat vorrat;
    std::vector<Vorbereitet> kandidaten;
    kandidaten.reserve(beteiligte.size());
    for (const auto& b : beteiligte)
        if (!b.name.isEmpty())
            kandidaten.emplace_back(b, vorrat);
    const QSet<QString> ausgeschlossen(keinDuplikatPaare.begin(), keinDuplikatPaare.end());

    struct Treffer {
        BeteiligtenDublette paar;
        QString key;
    };
    std::vector<Treffer> treffer;
    for (size_t i = 0; i < kandidaten.size(); ++i) {
        // Starting at i + 1 visits each pair once, 10 pairs for 5 participants, and keeps p the
        // earlier one in the list, which the tie rule and the organisation test rely on.
        for (size_t j = i + 1; j < kandidaten.size(); ++j) {
            const Vorbereitet& p = kandidaten[i];
            const Vorbereitet& q = kandidaten[j];
            const auto befund = vergleiche(p, q);
            if (!befund)
                continue;
            QString key = paarKey(p, q);
            if (ausgeschlossen.contains(key))
                continue;
            const bool pWeg = pMergesAway(p, q);
            // The participant in .a is the one to give up, the one in .b the one to keep.
            treffer.push_back({.paar = {.a = pWeg ? *p.b : *q.b,
                                        .b = pWeg ? *q.b : *p.b,
                                        .grund = QString::fromUtf16(befund->grund),
                                        .score = befund->score},
                               .key = std::move(key)});
        }
    }
    // Equal scores are ordered by pair key, so the result does not depend on the order of the
    // participants there.
    std::stable_sort(treffer.begin(), treffer.end(), [](const Treffer& x, const Treffer& y) {
        if (x.paar.score != y.paar.score)
            return x.paar.score > y.paar.score;
        return x.key < y.key;
    });
    std::vector<BeteiligtenDublette> paare;
    paare.reserve(treffer.size());
    for (auto& t : treffer)
        paare.push_back(std::move(t.paar));
    return paare;
}

QString Project::beteiligtenKennung(const Beteiligter& b) const
{
    // Numbers start at 1; anything below yields no identifier. With the prefix "ABC", number 7
    // gives "ABC-P7".
    if (b.nummer < 1)
        return QString();
    return kuerzel + QStringLiteral("-P") + QString::number(b.nummer);
}

void Project::beteiligteZusammenfuehren(const QUuid& quelle, const QUuid& ziel)
{
    if (quelle == ziel)
        return;
    const auto finde = [this](const QUuid& id) {
        return std::find_if(beteiligte.begin(), beteiligte.end(), [&](const Beteiligter& b) { return b.id == id; });
    };
    const auto qIt = finde(quelle);
    const auto zIt = finde(ziel);
    // Both must exist before anything is changed, so an unknown id leaves the project untouched.
    if (qIt == beteiligte.end() || zIt == beteiligte.end())
        return;
    // The source is copied, while z refers into the list; that holds because nothing is added or
    // removed before the final erase.
    const Beteiligter q = *qIt;
    Beteiligter& z = *zIt;

    // Functions are joined unless the target already contains the source's: "Architekt" and
    // "Tester" give "Architekt · Tester", but "Projektleitung" stays as it is when "Leitung" is
    // merged in.
    if (z.funktion.isEmpty())
        z.funktion = q.funktion;
    else if (!q.funktion.isEmpty() && !z.funktion.contains(q.funktion, Qt::CaseInsensitive))
        z.funktion += QStringLiteral(" · ") + q.funktion;
    uebernimmLeeres(z.organisation, q.organisation);
    uebernimmLeeres(z.email, q.email);
    uebernimmLeeres(z.telefon, q.telefon);
    if (!z.personId)
        z.personId = q.personId;
    if (!z.firmaId)
        z.firmaId = q.firmaId;
    if (!q.notizen.isEmpty())
        haengeZeileAn(z.notizen, q.notizen);
    // Stored in the notes and synced to everyone, so not translated.
    haengeZeileAn(z.notizen, QStringLiteral("Zusammengeführt: „%1“ (%2)").arg(q.name, beteiligtenKennung(q)));
    const QString zielName = z.name;

    for (auto& aufgabe : aufgaben) {
        // A link by id decides first and carries the name text along; the comparison by name below
        // applies only to tasks without a link.
        if (aufgabe.verantwortlichId == quelle) {
            aufgabe.verantwortlichId = ziel;
            aufgabe.verantwortlich = zielName;
        }
        ersetzeId(aufgabe.zugewiesenId, quelle, ziel);
        // An empty source name would otherwise claim every task nobody is responsible for.
        if (!aufgabe.verantwortlichId && !q.name.isEmpty()
            && aufgabe.verantwortlich.compare(q.name, Qt::CaseInsensitive) == 0) {
            aufgabe.verantwortlich = zielName;
            aufgabe.verantwortlichId = ziel;
        }
        for (auto& ref : aufgabe.kontext)
            ersetzeId(ref.personId, quelle, ziel);
    }
    for (auto& risiko : risiken)
        ersetzeId(risiko.ownerId, quelle, ziel);
    for (auto& korrektur : korrekturen)
        ersetzeId(korrektur.personId, quelle, ziel);
    // Names that differ only in case leave the RACI cells as they are.
    if (q.name.compare(zielName, Qt::CaseInsensitive) != 0) {
        for (auto& zeile : raci) {
            // Only a whole name between separators: "Jan" never changes "Janine".
            for (QString* zelle : {&zeile.responsible, &zeile.accountable, &zeile.consulted, &zeile.informed})
                *zelle = TextMatch::namenErsetzen(*zelle, q.name, zielName);
        }
    }
    // Comes last, after the references have been redirected to the target.
    std::erase_if(beteiligte, [&](const Beteiligter& b) { return b.id == quelle; });
}

} // namespace kx
