#include "model/PersonLinker.h"

#include "base/Graphemes.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>
#include <string_view>

namespace kx::PersonLinker {

namespace {

// Blanks at both ends: space separators and the tab, not line breaks.
QString getrimmt(const QString& name)
{
    const auto leer = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype a = 0;
    qsizetype b = name.size();
    while (a < b && leer(name.at(a)))
        ++a;
    while (b > a && leer(name.at(b - 1)))
        --b;
    return name.mid(a, b - a);
}

bool langGenug(const QString& name)
{
    return Graphemes::count(getrimmt(name)) >= 4;
}

// The first word between U+0020 blanks; runs of blanks give no empty word.
QString ersterWort(const QString& variante)
{
    const QStringList woerter = variante.split(u' ', Qt::SkipEmptyParts);
    return woerter.isEmpty() ? QString() : woerter.first();
}

// The variant as a whole word: no letter directly before or after, case ignored.
QRegularExpression wortMuster(const Kandidat& k)
{
    return QRegularExpression(QStringLiteral("(?<!\\p{L})") + QRegularExpression::escape(k.variante)
                                  + QStringLiteral("(?!\\p{L})"),
                              QRegularExpression::CaseInsensitiveOption);
}

// A letter's stand-in for every letter that matches it ignoring case: upper,
// then lower case, then folded, so "ı", "I", "İ" and "i" (or "ſ" and "s")
// meet in one unit.
char16_t einerlei(QChar c)
{
    return c.toUpper().toLower().toCaseFolded().unicode();
}

// The first three UTF-16 units, case ignored, as one key; none where a
// surrogate leaves the comparison of single units inexact.
std::optional<quint64> dreiKey(const QString& text, qsizetype stelle)
{
    if (stelle + 3 > text.size())
        return std::nullopt;
    quint64 key = 0;
    for (qsizetype i = stelle; i < stelle + 3; ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate())
            return std::nullopt;
        key = (key << 16) | einerlei(c);
    }
    return key;
}

} // namespace

std::vector<Kandidat> kandidaten(const std::vector<Beteiligter>& beteiligte, const std::vector<Person>& mitarbeiter)
{
    std::vector<Kandidat> liste;
    QSet<QString> gesehen;
    for (const Beteiligter& b : beteiligte) {
        if (!langGenug(b.name))
            continue;
        liste.push_back({b.name, b.id, b.personId});
        gesehen.insert(b.name.toLower());
    }
    for (const Person& p : mitarbeiter) {
        if (!langGenug(p.name) || gesehen.contains(p.name.toLower()))
            continue;
        liste.push_back({p.name, std::nullopt, p.id});
    }

    QHash<QString, int> zaehler;
    for (const Kandidat& k : liste) {
        const QString wort = ersterWort(k.variante);
        if (Graphemes::count(wort) >= 3)
            ++zaehler[wort.toLower()];
    }
    const std::size_t vollNamen = liste.size();
    for (std::size_t i = 0; i < vollNamen; ++i) {
        const Kandidat basis = liste[i];
        const QString wort = ersterWort(basis.variante);
        if (Graphemes::count(wort) >= 3 && basis.variante.contains(u' ') && zaehler.value(wort.toLower()) == 1)
            liste.push_back({wort, basis.beteiligterId, basis.mitarbeiterId});
    }

    // Each length counted once: a thousand participants make many comparisons.
    std::vector<std::pair<qsizetype, Kandidat>> gezaehlt;
    gezaehlt.reserve(liste.size());
    for (Kandidat& k : liste)
        gezaehlt.emplace_back(Graphemes::count(k.variante), std::move(k));
    std::stable_sort(gezaehlt.begin(), gezaehlt.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    liste.clear();
    for (auto& [laenge, k] : gezaehlt)
        liste.push_back(std::move(k));
    return liste;
}

namespace {

std::atomic<qint64> kompiliert{0};

} // namespace

qint64 kompilierungen()
{
    return kompiliert.load();
}

std::shared_ptr<const Muster> Muster::geteilt(std::vector<Kandidat> kandidaten)
{
    // A few lists: the screens open at one time link with those of one or two projects.
    static constexpr std::size_t behalten = 4;
    static QMutex sperre;
    static std::vector<std::shared_ptr<const Muster>> zuletzt; // most recent first
    const QMutexLocker halten(&sperre);
    const auto gleich = std::ranges::find_if(zuletzt, [&](const auto& m) { return m->kandidaten() == kandidaten; });
    std::shared_ptr<const Muster> muster;
    if (gleich != zuletzt.end()) {
        muster = *gleich;
        zuletzt.erase(gleich);
    } else {
        muster = std::make_shared<const Muster>(std::move(kandidaten));
        if (zuletzt.size() == behalten)
            zuletzt.pop_back();
    }
    zuletzt.insert(zuletzt.begin(), muster);
    return muster;
}

const QRegularExpression* Muster::muster(std::size_t i) const
{
    // The first use compiles; the pattern keeps it for every later text.
    if (!m_kompiliert[i].exchange(true))
        ++kompiliert;
    return m_muster[i].isValid() ? &m_muster[i] : nullptr;
}

Muster::Muster(std::vector<Kandidat> kandidaten)
    : m_kandidaten(std::move(kandidaten))
    , m_kompiliert(std::make_unique<std::atomic<bool>[]>(m_kandidaten.size()))
{
    m_muster.reserve(m_kandidaten.size());
    m_anfang.reserve(m_kandidaten.size());
    for (const Kandidat& k : m_kandidaten) {
        // Compiled at its first use: most of a pool is never named in a text.
        m_muster.push_back(wortMuster(k));
        m_anfang.push_back(dreiKey(k.variante, 0));
        std::u16string gefaltet;
        for (const QChar c : k.variante) {
            if (c.isSurrogate()) {
                gefaltet.clear();
                break;
            }
            gefaltet.push_back(einerlei(c));
        }
        m_gefaltet.push_back(std::move(gefaltet));
    }
}

std::optional<std::vector<std::vector<qsizetype>>> Muster::stellen(const QString& text) const
{
    std::u16string gefaltet;
    gefaltet.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.isSurrogate())
            return std::nullopt;
        gefaltet.push_back(einerlei(c));
    }
    // Each three-unit start once, with its places: a candidate is compared
    // only where its start stands, not searched for across the whole text.
    std::vector<std::pair<quint64, qsizetype>> anfaenge;
    anfaenge.reserve(gefaltet.size());
    for (std::size_t i = 0; i + 3 <= gefaltet.size(); ++i)
        anfaenge.emplace_back((quint64(gefaltet[i]) << 32) | (quint64(gefaltet[i + 1]) << 16) | gefaltet[i + 2], qsizetype(i));
    std::sort(anfaenge.begin(), anfaenge.end());
    const std::u16string_view textSicht(gefaltet);
    std::vector<std::vector<qsizetype>> ergebnis(m_kandidaten.size());
    for (std::size_t k = 0; k < m_kandidaten.size(); ++k) {
        const std::u16string& variante = m_gefaltet[k];
        if (!m_anfang[k] || variante.empty())
            return std::nullopt;
        const auto [von, bis] = std::equal_range(anfaenge.begin(), anfaenge.end(), std::pair{*m_anfang[k], qsizetype(0)},
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = von; it != bis; ++it)
            if (textSicht.substr(std::size_t(it->second), variante.size()) == variante)
                ergebnis[k].push_back(it->second);
    }
    return ergebnis;
}

std::vector<bool> Muster::moeglich(const QString& text) const
{
    // A mention starts with the variant's first three units, case ignored: a
    // candidate whose start occurs nowhere in the text needs no search.
    std::vector<quint64> vorhanden;
    vorhanden.reserve(std::size_t(text.size()));
    bool unsicher = false;
    for (qsizetype i = 0; i + 3 <= text.size(); ++i) {
        if (const auto key = dreiKey(text, i))
            vorhanden.push_back(*key);
        else
            unsicher = true;
    }
    std::sort(vorhanden.begin(), vorhanden.end());
    std::vector<bool> ergebnis(m_kandidaten.size(), true);
    if (unsicher)
        return ergebnis;
    for (std::size_t i = 0; i < m_anfang.size(); ++i)
        if (m_anfang[i])
            ergebnis[i] = std::binary_search(vorhanden.begin(), vorhanden.end(), *m_anfang[i]);
    return ergebnis;
}

std::optional<Kandidat> Muster::kandidat(qint64 nummer) const
{
    if (nummer < 0 || nummer >= qint64(m_kandidaten.size()))
        return std::nullopt;
    return m_kandidaten[std::size_t(nummer)];
}

std::vector<Verweis> Muster::verweise(const QString& text) const
{
    std::vector<Verweis> genommen;
    if (text.isEmpty() || m_kandidaten.empty())
        return genommen;
    // Made at the first match: most texts name nobody.
    std::optional<QTextBoundaryFinder> grenzen;
    const auto anGrenze = [&](qsizetype stelle) {
        if (!grenzen)
            grenzen.emplace(QTextBoundaryFinder::Grapheme, text);
        grenzen->setPosition(stelle);
        return grenzen->isAtBoundary();
    };
    const auto ueberlappt = [&](qsizetype start, qsizetype ende) {
        return std::any_of(genommen.begin(), genommen.end(), [&](const Verweis& v) {
            return v.laenge > 0 && ende > start && start < v.start + v.laenge && v.start < ende;
        });
    };
    const auto nehmen = [&](std::size_t i, const QRegularExpressionMatch& m) {
        const qsizetype start = m.capturedStart(), ende = m.capturedEnd();
        if (anGrenze(start) && anGrenze(ende) && !ueberlappt(start, ende))
            genommen.push_back({start, ende - start, int(i)});
        return ende;
    };
    if (const auto orte = stellen(text)) {
        // The pattern decides at each place where the folded variant stands;
        // like a global match, the next try starts behind the last match.
        for (std::size_t i = 0; i < m_muster.size(); ++i) {
            const QRegularExpression* muster = (*orte)[i].empty() ? nullptr : this->muster(i);
            if (!muster)
                continue;
            qsizetype weiter = 0;
            for (const qsizetype ort : (*orte)[i]) {
                if (ort < weiter)
                    continue;
                const QRegularExpressionMatch m
                    = muster->match(text, ort, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (m.hasMatch())
                    weiter = nehmen(i, m);
            }
        }
        std::sort(genommen.begin(), genommen.end(), [](const Verweis& a, const Verweis& b) { return a.start < b.start; });
        return genommen;
    }
    const std::vector<bool> suchen = moeglich(text);
    for (std::size_t i = 0; i < m_muster.size(); ++i) {
        const QRegularExpression* muster = suchen[i] ? this->muster(i) : nullptr;
        if (!muster)
            continue;
        auto treffer = muster->globalMatch(text);
        while (treffer.hasNext())
            nehmen(i, treffer.next());
    }
    std::sort(genommen.begin(), genommen.end(), [](const Verweis& a, const Verweis& b) { return a.start < b.start; });
    return genommen;
}

std::optional<Kandidat> Muster::erster(const QString& text) const
{
    if (text.isEmpty())
        return std::nullopt;
    const std::vector<bool> suchen = moeglich(text);
    for (std::size_t i = 0; i < m_muster.size(); ++i)
        if (const QRegularExpression* muster = suchen[i] ? this->muster(i) : nullptr; muster && muster->match(text).hasMatch())
            return m_kandidaten[i];
    return std::nullopt;
}

std::vector<Verweis> attributed(const QString& text, const std::vector<Kandidat>& kandidaten)
{
    if (text.isEmpty() || kandidaten.empty())
        return {};
    return Muster::geteilt(kandidaten)->verweise(text);
}

std::optional<Kandidat> erwaehnt(const QString& text, const std::vector<Kandidat>& kandidaten)
{
    if (text.isEmpty() || kandidaten.empty())
        return std::nullopt;
    return Muster::geteilt(kandidaten)->erster(text);
}

} // namespace kx::PersonLinker
