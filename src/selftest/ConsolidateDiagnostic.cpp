/*
 * Sends the open entries of a stored project to the language model for consolidation, applies the
 * answer to a copy and reports whether a task got lost. lauf() numbers the entries, and the same
 * numbers link the request, the sources in the answer and the map for applyConsolidation. It does
 * not save the copy. An unknown project or a failed request returns 1; lost tasks are reported but
 * still end with 0.
 */
#include "selftest/ConsolidateDiagnostic.h"

#include "ai/LLMClient.h"
#include "ai/LLMSettingsStore.h"
#include "base/Graphemes.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/LiveLLMLauf.h"
#include "selftest/SelbsttestBericht.h"

#include <QSet>

#include <algorithm>

namespace kx::ConsolidateDiagnostic {

using namespace Qt::StringLiterals;

namespace {

using Status = ProjektAufgabe::Status;

QString anfang(const QString& text, qsizetype zeichen)
{
    // Cuts by grapheme, not by code unit, so an emoji or a combined accent is not split. Shorter
    // texts come back whole.
    return Graphemes::split(text).mid(0, zeichen).join(QString());
}

// The entries that bundle several sources: the real merges.
void zeig(SelbsttestBericht& b, const QString& art, const std::vector<ConsolidateEntry>& eintraege)
{
    for (const ConsolidateEntry& e : eintraege) {
        if (!e.quellen || e.quellen->size() < 2)
            continue;
        QStringList nummern;
        for (qint64 n : *e.quellen)
            nummern.append(QString::number(n));
        b.zeile(u"["_s + art + u"] "_s + e.titel.value_or(u"?"_s) + u"  <- bündelt ["_s + nummern.join(u", "_s) + u"]"_s);
    }
}

qsizetype offen(const Project& p)
{
    // Uses the same condition as the selection in lauf(), so the count before applying equals the
    // number of entries sent.
    return std::ranges::count_if(p.aufgaben, [](const ProjektAufgabe& a) { return a.status != Status::abgenommen; });
}

// Sent entries that neither survive by id nor show up by title in a merged task's notes.
QStringList verloren(const std::vector<std::pair<qint64, ProjektAufgabe>>& offene, const Project& nachher)
{
    QSet<QUuid> ids;
    QStringList notizen;
    for (const ProjektAufgabe& a : nachher.aufgaben) {
        ids.insert(a.id);
        notizen.append(a.notizen);
    }
    const QString notizText = notizen.join(u'\n');
    QStringList weg;
    for (const auto& [index, a] : offene) {
        // The first 24 characters of the title are enough as evidence in the notes. An empty title
        // needs its own test, because contains() is true for an empty string and would hide the
        // loss.
        const QString kopf = anfang(a.titel, 24);
        if (!ids.contains(a.id) && (kopf.isEmpty() || !notizText.contains(kopf)))
            weg.append(a.titel);
    }
    return weg;
}

} // namespace

// The name is taken by value because a coroutine keeps its own copy across suspension. out is a
// reference and must outlive the task.
QCoro::Task<int> lauf(std::ostream& out, QString projektName)
{
    SelbsttestBericht b(u"Konsolidierung"_s, out);
    const auto treffer = DiagnoseDaten::projekteMit(projektName);
    if (treffer.empty()) {
        b.zeile(u"consolidatetest: Projekt "_s + projektName + u" nicht gefunden"_s);
        co_return 1;
    }
    // Several projects can match; the first is used. The reference points into treffer, which
    // stays alive in the coroutine frame.
    const Project& projekt = treffer.front();

    std::vector<std::pair<qint64, ProjektAufgabe>> offene;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.status != Status::abgenommen)
            offene.emplace_back(qint64(offene.size()), a);
    b.zeile(u"consolidatetest: "_s + projekt.name + u" — "_s + QString::number(offene.size()) + u" offene Einträge, Modell "_s
            + LLMSettingsStore::load().model + u", rufe consolidateBoard …"_s);

    ConsolidateResult r;
    try {
        // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
        const LLMClient client;
        QCoro::Task<ConsolidateResult> anfrage = client.consolidateBoard({.projektName = projekt.name, .offene = offene});
        r = co_await std::move(anfrage);
    } catch (...) {
        b.zeile(u"consolidatetest: FEHLER: "_s + aiFehlerMeldung(std::current_exception()));
        co_return 1;
    }

    b.zeile(u"\n== Ergebnis: "_s + QString::number(r.milestones.size()) + u" Milestones, "_s
            + QString::number(r.aufgaben.size()) + u" Aufgaben, "_s + QString::number(r.topics.size()) + u" Topics, "_s
            + QString::number(r.entfallen.size()) + u" entfielen =="_s);
    b.zeile(u"\n-- Einträge, die MEHRERE Quellen bündeln (echte Zusammenfassungen) --"_s);
    zeig(b, u"M"_s, r.milestones);
    zeig(b, u"A"_s, r.aufgaben);
    zeig(b, u"T"_s, r.topics);

    const std::map<qint64, ProjektAufgabe> quellen(offene.begin(), offene.end());
    // Applying changes the project, so it works on a copy, and the open entries are counted before
    // the call.
    Project kopie = projekt;
    const qsizetype vorher = offen(kopie);
    kopie.applyConsolidation(r, quellen);
    b.zeile(u"\n== ANWENDEN (applyConsolidation) =="_s);
    b.zeile(u"Offene Board-Einträge  vorher: "_s + QString::number(vorher) + u"  ->  nachher: "_s
            + QString::number(offen(kopie)));

    const QStringList weg = verloren(offene, kopie);
    if (weg.isEmpty()) {
        b.zeile(u"OK: keine reale Aufgabe verloren (alle überlebt oder nachweislich aufgegangen)."_s);
    } else {
        b.zeile(u"PROBLEM: "_s + QString::number(weg.size()) + u" reale Aufgabe(n) verschwunden:"_s);
        // Lists at most eight titles; the number above is the full count.
        for (const QString& titel : weg.mid(0, 8))
            b.zeile(u"   - "_s + anfang(titel, 70));
    }
    co_return 0;
}

QCoro::Task<> runAndExit(QStringList args)
{
    // value(0) gives an empty name when there is no argument, where at(0) would be out of range.
    // The lambda owns its copy of the name.
    QCoro::Task<> gesamt = LiveLLMLauf::runAndExit([name = args.value(0)](std::ostream& out) { return lauf(out, name); });
    co_await std::move(gesamt);
}

} // namespace kx::ConsolidateDiagnostic
