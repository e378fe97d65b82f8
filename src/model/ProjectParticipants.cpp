#include "model/Project.h"
#include "model/TextMatch.h"

#include "base/Graphemes.h"

#include <algorithm>

namespace kx {

namespace {

// Lengths, prefixes and distances count user-perceived characters.
bool beginntMit(const QString& text, const QString& prefix)
{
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
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(j)] = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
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
    const bool pEinzeln = wp.size() == 1;
    const QString einzeln = pEinzeln ? np : nq;
    const QStringList& voll = pEinzeln ? wq : wp;
    const QString vorname = voll.isEmpty() ? QString() : voll.first();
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
    return !op.isEmpty() && !oq.isEmpty() && (op.contains(oq) || oq.contains(op));
}

bool funktionPasst(const Beteiligter& p, const Beteiligter& q)
{
    if (p.funktion.isEmpty() || q.funktion.isEmpty())
        return false;
    const QString fp = TextMatch::words(ersteZeichen(p.funktion, 30));
    const QString fq = TextMatch::words(ersteZeichen(q.funktion, 30));
    return levenshtein(fp, fq) <= 6;
}

std::optional<Befund> vergleiche(const Beteiligter& p, const Beteiligter& q)
{
    const QString np = TextMatch::words(p.name);
    const QString nq = TextMatch::words(q.name);
    if (np == nq)
        return Befund{grundIdentisch, 95};
    if (Graphemes::count(np) >= 6 && Graphemes::count(nq) >= 6 && levenshtein(np, nq) <= 2)
        return Befund{grundSchreibweise, 85};
    const QStringList wp = np.split(u' ', Qt::SkipEmptyParts);
    const QStringList wq = nq.split(u' ', Qt::SkipEmptyParts);
    if (wp.size() == 1 || wq.size() == 1) {
        if (vornamePasst(wp, np, wq, nq))
            return Befund{grundVorname, 75};
        return std::nullopt;
    }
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
    std::vector<const Beteiligter*> kandidaten;
    for (const auto& b : beteiligte)
        if (!b.name.isEmpty())
            kandidaten.push_back(&b);

    std::vector<BeteiligtenDublette> paare;
    for (size_t i = 0; i < kandidaten.size(); ++i) {
        for (size_t j = i + 1; j < kandidaten.size(); ++j) {
            const Beteiligter& p = *kandidaten[i];
            const Beteiligter& q = *kandidaten[j];
            const QString key = duplikatPaarKey(p.id, q.id);
            if (std::find(keinDuplikatPaare.begin(), keinDuplikatPaare.end(), key) != keinDuplikatPaare.end())
                continue;
            const auto befund = vergleiche(p, q);
            if (!befund)
                continue;
            const bool pWeg = pMergesAway(p, q);
            paare.push_back({.a = pWeg ? p : q,
                             .b = pWeg ? q : p,
                             .grund = QString::fromUtf16(befund->grund),
                             .score = befund->score});
        }
    }
    std::stable_sort(paare.begin(), paare.end(), [](const BeteiligtenDublette& x, const BeteiligtenDublette& y) {
        if (x.score != y.score)
            return x.score > y.score;
        return x.id() < y.id();
    });
    return paare;
}

QString Project::beteiligtenKennung(const Beteiligter& b) const
{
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
    if (qIt == beteiligte.end() || zIt == beteiligte.end())
        return;
    const Beteiligter q = *qIt;
    Beteiligter& z = *zIt;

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
    if (q.name.compare(zielName, Qt::CaseInsensitive) != 0) {
        for (auto& zeile : raci) {
            // Only a whole name between separators: "Jan" never changes "Janine".
            for (QString* zelle : {&zeile.responsible, &zeile.accountable, &zeile.consulted, &zeile.informed})
                *zelle = TextMatch::namenErsetzen(*zelle, q.name, zielName);
        }
    }
    std::erase_if(beteiligte, [&](const Beteiligter& b) { return b.id == quelle; });
}

} // namespace kx
