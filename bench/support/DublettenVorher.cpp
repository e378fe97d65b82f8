// The duplicate search as it was before it prepared each name once per
// call: compared against the current one on the same project in the same run.
#include "support/DublettenVorher.h"

#include "base/Graphemes.h"
#include "model/TextMatch.h"

#include <algorithm>

namespace kx::bench {

namespace {

// Lengths, prefixes and distances count user-perceived characters.
bool beginntMit(const QString& text, const QString& prefix)
{
    // Split first, so that a prefix ending inside a combined character does not match: a plain e
    // is no prefix of an e followed by a combining accent.
    const QStringList t = Graphemes::split(text);
    const QStringList p = Graphemes::split(prefix);
    return p.size() <= t.size() && std::equal(p.begin(), p.end(), t.begin());
}

// Edit distance with two rows of the table.
qsizetype levenshtein(const QString& x, const QString& y)
{
    const QStringList a = Graphemes::split(x);
    const QStringList b = Graphemes::split(y);
    std::vector<qsizetype> previous(size_t(b.size()) + 1);
    std::vector<qsizetype> current(previous.size());
    // Row 0: turning an empty x into the first j characters of y takes j insertions.
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Either a character is replaced, free when both are equal, or one is deleted (cell
            // above, plus 1) or inserted (cell to the left, plus 1); the cheapest way wins.
            const qsizetype substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(j)] = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The last swap left the finished row in previous. With an empty x the loop never ran, and row
    // 0 gives the length of y.
    return previous[size_t(b.size())];
}

QString ersteZeichen(const QString& text, qsizetype count)
{
    return Graphemes::split(text).mid(0, count).join(QString());
}

// The reasons are data of a pair, shown and printed unchanged.
const char16_t* const grundIdentisch = u"identischer Name";
const char16_t* const grundSchreibweise = u"sehr ähnliche Schreibweise";
const char16_t* const grundVorname = u"Vorname passt zum vollen Namen";
const char16_t* const grundOrganisation = u"gleicher Vorname, gleiche Organisation/Funktion";

struct Befund {
    const char16_t* grund;
    qint64 score;
};

// One name a single word, the other's first word matching it.
bool vornamePasst(const QStringList& wp, const QString& np, const QStringList& wq, const QString& nq)
{
    // When both names are single words, p counts as the single one and the only word of q as the
    // first name.
    const bool pEinzeln = wp.size() == 1;
    const QString einzeln = pEinzeln ? np : nq;
    const QStringList& voll = pEinzeln ? wq : wp;
    // words() may leave nothing of a name; the first name is then empty and fails the length check
    // below.
    const QString vorname = voll.isEmpty() ? QString() : voll.first();
    // Both sides need four characters, because shorter ones are the start of too many names:
    // "alex" matches "alexander weber", "max" does not match "maximilian weber".
    if (Graphemes::count(einzeln) < 4 || Graphemes::count(vorname) < 4)
        return false;
    return vorname == einzeln || beginntMit(einzeln, vorname) || beginntMit(vorname, einzeln);
}

bool organisationPasst(const Beteiligter& p, const Beteiligter& q)
{
    if (p.organisation.isEmpty())
        return false;
    const QString op = TextMatch::words(p.organisation);
    const QString oq = TextMatch::words(q.organisation);
    // Every string contains the empty one, so without the two emptiness checks an organisation
    // that words() reduces to nothing would match any other.
    return !op.isEmpty() && !oq.isEmpty() && (op.contains(oq) || oq.contains(op));
}

bool funktionPasst(const Beteiligter& p, const Beteiligter& q)
{
    if (p.funktion.isEmpty() || q.funktion.isEmpty())
        return false;
    // The cut comes before words(), so long descriptions count as similar by their beginnings
    // alone, and the distance table stays small.
    const QString fp = TextMatch::words(ersteZeichen(p.funktion, 30));
    const QString fq = TextMatch::words(ersteZeichen(q.funktion, 30));
    return levenshtein(fp, fq) <= 6;
}

// The rules run from the strongest to the weakest and the first hit decides, so a pair gets one
// reason and one score: 95, 85, 75 or 60. Nothing is returned when no rule fits.
std::optional<Befund> vergleiche(const Beteiligter& p, const Beteiligter& q)
{
    const QString np = TextMatch::words(p.name);
    const QString nq = TextMatch::words(q.name);
    if (np == nq)
        return Befund{grundIdentisch, 95};
    // Two edits are enough to turn one short name into another, hence the minimum of six
    // characters. "meyer anna" and "maier anna" are two substitutions apart and score 85; "anna"
    // and "anja" are too short for this rule.
    if (Graphemes::count(np) >= 6 && Graphemes::count(nq) >= 6 && levenshtein(np, nq) <= 2)
        return Befund{grundSchreibweise, 85};
    const QStringList wp = np.split(u' ', Qt::SkipEmptyParts);
    const QStringList wq = nq.split(u' ', Qt::SkipEmptyParts);
    if (wp.size() == 1 || wq.size() == 1) {
        if (vornamePasst(wp, np, wq, nq))
            return Befund{grundVorname, 75};
        // A single-word name stops here, so a shared organisation or function alone cannot pair it
        // with another.
        return std::nullopt;
    }
    // A name without words can still get here beside one of several words, and first() must not be
    // called on an empty list.
    const bool gleicherVorname = !wp.isEmpty() && !wq.isEmpty() && wp.first() == wq.first();
    if (gleicherVorname && (organisationPasst(p, q) || funktionPasst(p, q)))
        return Befund{grundOrganisation, 60};
    return std::nullopt;
}

// A participant linked to the pool never merges away by default; otherwise
// the shorter name does, and on a tie the later one.
bool pMergesAway(const Beteiligter& p, const Beteiligter& q)
{
    if (p.personId.has_value() != q.personId.has_value())
        return !p.personId.has_value();
    return Graphemes::count(p.name) < Graphemes::count(q.name);
}

} // namespace

std::vector<Project::BeteiligtenDublette> beteiligteDublettenVorher(const Project& projekt)
{
    // Kept in the project's order, so p is the earlier participant of each pair; the tie rule in
    // pMergesAway() depends on that.
    std::vector<const Beteiligter*> kandidaten;
    for (const auto& b : projekt.beteiligte)
        if (!b.name.isEmpty())
            kandidaten.push_back(&b);

    std::vector<Project::BeteiligtenDublette> paare;
    for (size_t i = 0; i < kandidaten.size(); ++i) {
        for (size_t j = i + 1; j < kandidaten.size(); ++j) {
            const Beteiligter& p = *kandidaten[i];
            const Beteiligter& q = *kandidaten[j];
            // Looked up before the names are compared, so a pair marked as no duplicate costs no
            // edit distance.
            const QString key = Project::duplikatPaarKey(p.id, q.id);
            if (std::find(projekt.keinDuplikatPaare.begin(), projekt.keinDuplikatPaare.end(), key) != projekt.keinDuplikatPaare.end())
                continue;
            const auto befund = vergleiche(p, q);
            if (!befund)
                continue;
            const bool pWeg = pMergesAway(p, q);
            // a is the participant that merges away, b the one that stays: with p linked to the
            // pool and q not, pWeg is false and a is q.
            paare.push_back({.a = pWeg ? p : q,
                             .b = pWeg ? q : p,
                             .grund = QString::fromUtf16(befund->grund),
                             .score = befund->score});
        }
    }
    // Highest score first; the id orders pairs of equal score, so their place does not depend on
    // the order in which the loops found them.
    std::stable_sort(paare.begin(), paare.end(), [](const Project::BeteiligtenDublette& x, const Project::BeteiligtenDublette& y) {
        if (x.score != y.score)
            return x.score > y.score;
        return x.id() < y.id();
    });
    return paare;
}

} // namespace kx::bench
