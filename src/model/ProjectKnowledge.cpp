/*
 * Tells whether a title is already covered by the project's tasks, risks or open suggestions,
 * finds the participants named in a text, and condenses the project's knowledge into a hash. The
 * three title checks share one comparison: both titles pass through TextMatch::words and match
 * when they are equal or when one contains the other and the contained one is long enough.
 */
#include "model/Project.h"

#include "base/Graphemes.h"
#include "model/TextMatch.h"

#include <QCryptographicHash>

#include <algorithm>
#include <ranges>

namespace kx {

namespace {

// Containment counts only for a contained text longer than this, so short
// titles match by equality alone.
constexpr qsizetype kurzerTitel = 20;

bool enthaeltLangen(const QString& text, const QString& teil)
{
    // The limit is strict: a contained text of 20 graphemes does not count, one of 21 does.
    return Graphemes::count(teil) > kurzerTitel && text.contains(teil);
}

// `gesucht` is already folded and not empty.
bool aequivalent(const QString& gesucht, const QString& titel)
{
    const QString vorhanden = TextMatch::words(titel);
    if (vorhanden.isEmpty())
        return false;
    return vorhanden == gesucht || enthaeltLangen(gesucht, vorhanden) || enthaeltLangen(vorhanden, gesucht);
}

template<class Range, class TitleOf> bool kennt(Range&& items, const QString& titel, TitleOf titleOf)
{
    const QString gesucht = TextMatch::words(titel);
    // A title without any words counts as known, so a caller that adds only unknown titles skips
    // it.
    if (gesucht.isEmpty())
        return true;
    return std::ranges::any_of(items, [&](const auto& item) { return aequivalent(gesucht, titleOf(item)); });
}

} // namespace

bool Project::kenntAufgabe(const QString& titel) const
{
    return kennt(aufgaben, titel, [](const ProjektAufgabe& a) { return a.titel; });
}

bool Project::kenntRisiko(const QString& titel) const
{
    return kennt(risiken, titel, [](const ProjektRisiko& r) { return r.titel; });
}

bool Project::hatOffenenVorschlag(const QString& titel) const
{
    // Decided suggestions are left out, so they do not block the same title from being suggested
    // again.
    auto offeneNeue = vorschlaege | std::views::filter([](const PLVorschlag& v) {
                          return v.zustand == PLVorschlag::Zustand::offen && v.typ == PLVorschlag::Typ::neuerTask;
                      });
    return kennt(offeneNeue, titel, [](const PLVorschlag& v) { return v.neuerTitel; });
}

std::vector<Beteiligter> Project::beteiligteGenanntIn(const QString& text) const
{
    std::vector<Beteiligter> result;
    std::ranges::copy_if(beteiligte, std::back_inserter(result),
                         [&](const Beteiligter& b) { return TextMatch::nennt(text, b.name); });
    return result;
}

QString Project::currentWissensFingerprint() const
{
    QString text = systemwissen + u'|' + notes;
    // A document enters by name and length, not by its text: "Plan" with 1200 graphemes adds
    // "|Plan:1200".
    for (const ProjektDokument& d : dokumente)
        text += u'|' + d.name + u':' + QString::number(Graphemes::count(d.text));
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace kx
