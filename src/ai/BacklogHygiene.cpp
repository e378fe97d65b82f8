/*
 * Turns a project's backlog into one LLM request and the answer's findings into open suggestions.
 * anfrage() splits the items by status, and an item's position in `offene` becomes the number the
 * model answers with. vorschlaege() resolves those numbers, so it must be given the same list in
 * the same order. A Sammler then drops findings that name no item, do not fit the item's kind or
 * status, or repeat what the project already holds.
 */
#include "ai/BacklogHygiene.h"

#include "ai/LLMClient.h"
#include "base/DateText.h"
#include "model/PLVorschlagText.h"

#include <QHash>

#include <algorithm>

namespace kx::BacklogHygiene {

using namespace Qt::StringLiterals;

namespace {

using Status = ProjektAufgabe::Status;
using Typ = PLVorschlag::Typ;

bool offenerVorschlag(const Project& p, Typ typ, const QUuid& aufgabe)
{
    return std::ranges::any_of(p.vorschlaege, [&](const PLVorschlag& v) {
        return v.zustand == PLVorschlag::Zustand::offen && v.typ == typ && v.aufgabeId == aufgabe && !v.duplikatVonId;
    });
}

// Both directions count, so an open suggestion (x, y) also covers a finding (y, x).
bool offenesDuplikat(const Project& p, const QUuid& x, const QUuid& y)
{
    return std::ranges::any_of(p.vorschlaege, [&](const PLVorschlag& v) {
        return v.zustand == PLVorschlag::Zustand::offen && v.typ == Typ::duplikat
            && ((v.aufgabeId == x && v.duplikatVonId == y) || (v.aufgabeId == y && v.duplikatVonId == x));
    });
}

// Keeps references to the project and the list, so both must outlive it. Findings are compared
// with the suggestions stored in the project, not with those collected in this run.
class Sammler {
public:
    Sammler(const Project& p, const std::vector<ProjektAufgabe>& offene, const QString& label)
        : m_p(p), m_offene(offene), m_label(label)
    {
    }

    // The open item a number names, or none for a number outside the list sent.
    const ProjektAufgabe* item(const std::optional<qint64>& nummer) const
    {
        // With three open items the numbers 0 to 2 pass. A negative number must be refused before
        // the cast to std::size_t, which would turn -1 into a huge index.
        if (!nummer || *nummer < 0 || *nummer >= qint64(m_offene.size()))
            return nullptr;
        return &m_offene[std::size_t(*nummer)];
    }

    void duplikat(const HygieneErgebnis::Duplikat& d)
    {
        const ProjektAufgabe* a = item(d.a);
        const ProjektAufgabe* b = item(d.b);
        if (!a || !b || *d.a == *d.b)
            return;
        if (std::ranges::find(m_p.keinDuplikatPaare, Project::duplikatPaarKey(a->id, b->id)) != m_p.keinDuplikatPaare.end()
            || offenesDuplikat(m_p, a->id, b->id))
            return;
        // The suggestion belongs to a, the item that stays; b, which goes into it, is set as the
        // second item.
        PLVorschlag& v = neu(Typ::duplikat, d.begruendung, *a);
        v.duplikatVonId = b->id;
        v.score = d.score;
    }

    void fund(Typ typ, const HygieneErgebnis::Fund& f)
    {
        const ProjektAufgabe* t = item(f.nummer);
        if (!t || offenerVorschlag(m_p, typ, t->id))
            return;
        const bool istTask = t->art == ProjektAufgabe::Art::task;
        switch (typ) {
        case Typ::statusaenderung:
            // anfrage() puts no accepted item into `offene`, but vorschlaege() takes a list from
            // its caller, so the status is checked again.
            if (t->status == Status::abgenommen)
                return;
            neu(typ, f.begruendung, *t, PLVorschlagText::bereitsErledigt(t->titel))
                .zielStatus = Status::abgenommen;
            return;
        case Typ::vermutlichErledigt:
            if (istTask && t->status != Status::zurAbnahme)
                neu(typ, f.begruendung, *t, PLVorschlagText::scheintErledigt(t->titel));
            return;
        case Typ::thema:
            if (istTask)
                neu(typ, f.begruendung, *t, PLVorschlagText::verwaist(t->titel));
            return;
        default:
            return;
        }
    }

    std::vector<PLVorschlag> ergebnis() && { return std::move(m_out); }

private:
    // The reference points into m_out and the next call may move the elements, so finish with it
    // before adding another suggestion.
    PLVorschlag& neu(Typ typ, const std::optional<QString>& beleg, const ProjektAufgabe& t, const QString& text = {})
    {
        PLVorschlag v;
        v.id = QUuid::createUuid();
        v.quelle = u"hygiene"_s;
        v.quelleLabel = m_label;
        v.typ = typ;
        v.beschreibung = text;
        v.belegText = beleg.value_or(QString());
        v.aufgabeId = t.id;
        v.erstelltAm = Date::now();
        m_out.push_back(std::move(v));
        return m_out.back();
    }

    const Project& m_p;
    const std::vector<ProjektAufgabe>& m_offene;
    QString m_label;
    std::vector<PLVorschlag> m_out;
};

Date erledigtZeit(const ProjektAufgabe& a)
{
    return a.erledigtAm.value_or(a.createdAt);
}

} // namespace

Anfrage anfrage(const Project& projekt)
{
    Anfrage out;
    QHash<QUuid, qint64> nummer;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (a.status == Status::abgenommen) {
            out.erledigte.push_back(a);
        } else {
            // The number is read before the item is appended, so it equals the item's index: the
            // first open item gets 0.
            nummer.insert(a.id, qint64(out.offene.size()));
            out.offene.push_back(a);
        }
    }
    // Newest first, so the cut below drops the oldest; an item without a completion time is ranked
    // by its creation.
    std::ranges::stable_sort(out.erledigte, std::ranges::greater{}, erledigtZeit);
    if (out.erledigte.size() > maxErledigte)
        out.erledigte.resize(maxErledigte);

    for (const QString& paar : projekt.keinDuplikatPaare) {
        std::vector<qint64> nummern;
        bool gueltig = true;
        for (const QString& teil : paar.split(u'|', Qt::SkipEmptyParts)) {
            const QUuid id = QUuid::fromString(teil);
            if (id.isNull())
                continue;
            // value() yields 0 for an unknown id, which would name the first open item; the flag
            // keeps such a pair out.
            if (!nummer.contains(id))
                gueltig = false;
            nummern.push_back(nummer.value(id));
        }
        // The smaller number goes first: items 5 and 2 are sent as (2, 5).
        if (gueltig && nummern.size() == 2)
            out.keinDuplikatPaare.emplace_back(std::min(nummern[0], nummern[1]), std::max(nummern[0], nummern[1]));
    }
    return out;
}

QString quelleLabel(const Date& jetzt)
{
    return PLVorschlagText::backlogHygiene(DateText().skeleton(jetzt, u"dMMM"));
}

std::vector<PLVorschlag> vorschlaege(const Project& projekt, const std::vector<ProjektAufgabe>& offene,
                                     const HygieneErgebnis& ergebnis, const QString& label)
{
    Sammler s(projekt, offene, label);
    for (const auto& d : ergebnis.duplikate)
        s.duplikat(d);
    for (const auto& f : ergebnis.bereitsErledigt)
        s.fund(Typ::statusaenderung, f);
    for (const auto& f : ergebnis.vermutlichErledigt)
        s.fund(Typ::vermutlichErledigt, f);
    for (const auto& f : ergebnis.verwaiste)
        s.fund(Typ::thema, f);
    return std::move(s).ergebnis();
}

QCoro::Task<std::vector<PLVorschlag>> hygieneVorschlaege(Project projekt, LLMAbbruch abbruch)
{
    Anfrage a = anfrage(projekt);
    if (a.offene.empty())
        co_return std::vector<PLVorschlag>{};
    // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    const LLMClient client(std::move(abbruch));
    QCoro::Task<HygieneErgebnis> pruefung = client.hygiene(
        {.offeneAufgaben = a.offene, .gates = projekt.gates, .erledigte = a.erledigte, .keinDuplikatPaare = a.keinDuplikatPaare});
    // The request got a copy of a.offene; the original is still needed below to resolve the
    // numbers.
    const HygieneErgebnis ergebnis = co_await std::move(pruefung);
    co_return vorschlaege(projekt, a.offene, ergebnis, quelleLabel(Date::now()));
}

} // namespace kx::BacklogHygiene
