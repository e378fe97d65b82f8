#include "model/PersonLinker.h"

#include "base/Graphemes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

    std::stable_sort(liste.begin(), liste.end(), [](const Kandidat& a, const Kandidat& b) {
        return Graphemes::count(a.variante) > Graphemes::count(b.variante);
    });
    return liste;
}

std::optional<Kandidat> erwaehnt(const QString& text, const std::vector<Kandidat>& kandidaten)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const Kandidat& k : kandidaten) {
        const QRegularExpression muster(QStringLiteral("(?<!\\p{L})") + QRegularExpression::escape(k.variante) + QStringLiteral("(?!\\p{L})"),
                                        QRegularExpression::CaseInsensitiveOption);
        if (muster.isValid() && muster.match(text).hasMatch())
            return k;
    }
    return std::nullopt;
}

} // namespace kx::PersonLinker
