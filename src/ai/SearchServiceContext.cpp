/*
 * Assembles the text an LLM answers from out of the hits a search returned. context() takes the
 * hits in their given order, looks up the record behind each, has it written as a labelled block
 * and charges the block's length to a budget of characters. Hits carry only ids and a short
 * excerpt, so the sessions and projects searched must be passed in again. The terms are derived
 * anew from the query and choose which document excerpts and transcript passages go in.
 */
#include "ai/SearchService.h"

#include "base/Graphemes.h"
#include "documents/Export.h"
#include "model/Todo.h"

#include <algorithm>

namespace kx::SearchService {

namespace {

QString projektBlock(const Project& p, const QStringList& terme)
{
    QString b = QStringLiteral("## Projekt: ") + p.name + u'\n';
    if (!p.systemwissen.isEmpty())
        b += QStringLiteral("Systemwissen: ") + p.systemwissen + u'\n';
    if (p.analysis)
        b += QStringLiteral("Status: ") + p.analysis->status + QStringLiteral("\nZusammenfassung: ") + p.analysis->summary + u'\n';
    if (!p.governance.isEmpty())
        b += QStringLiteral("Governance: ") + p.governance + u'\n';
    QStringList offen;
    // Entries already accepted (abgenommen) are left out; those with another status count as open.
    for (const ProjektAufgabe& a : p.aufgaben)
        if (a.status != ProjektAufgabeStatus::abgenommen)
            offen.append(QStringLiteral("- [") + enumQString(a.art) + QStringLiteral("] ") + a.titel);
    if (!offen.isEmpty())
        b += QStringLiteral("Offene Einträge:\n") + offen.join(u'\n') + u'\n';
    QStringList risiken;
    for (const ProjektRisiko& r : p.risiken)
        risiken.append(QStringLiteral("- ") + r.titel + QStringLiteral(" (Score ")
                       + QString::number(r.wahrscheinlichkeit * r.auswirkung) + u')');
    if (!risiken.isEmpty())
        b += QStringLiteral("Risiken:\n") + risiken.join(u'\n') + u'\n';
    for (const ProjektDokument& d : p.dokumente) {
        // The excerpt reaches 700 characters to each side of the match. A document without a match
        // yields an empty one and is left out, name included.
        const QString a = snippet(d.text, terme, 700);
        if (!a.isEmpty())
            b += QStringLiteral("Dokument ") + d.name + QStringLiteral(": ") + a + u'\n';
    }
    return b;
}

QString meetingBlock(const Session& s, const QStringList& terme)
{
    QString b = QStringLiteral("## Meeting: ") + s.title + QStringLiteral(" (") + Todo::isoDay.format(s.createdAt)
        + QStringLiteral(")\n");
    if (s.analysis)
        b += Export::markdown(s) + u'\n';
    QStringList stellen;
    for (const Segment& seg : s.segments) {
        // Takes the first 40 matching segments in transcript order, so a frequent word cannot fill
        // the block with the whole conversation.
        if (stellen.size() == 40)
            break;
        const QString klein = seg.text.toLower();
        if (std::any_of(terme.begin(), terme.end(), [&](const QString& t) { return klein.contains(t); }))
            stellen.append(QStringLiteral("- ") + seg.text);
    }
    if (!stellen.isEmpty())
        b += QStringLiteral("Passende Transkript-Stellen:\n") + stellen.join(u'\n') + u'\n';
    return b;
}

} // namespace

QString context(const QString& query, const std::vector<SearchHit>& hits, std::span<const Session* const> sessions,
                std::span<const Project* const> projects, qsizetype maxChars)
{
    const QStringList terme = terms(query);
    QStringList bloecke;
    qsizetype rest = maxChars;
    for (std::size_t i = 0; i < hits.size() && i < 8; ++i) {
        // rest never grows, so once this holds the remaining rounds do nothing. With a budget of
        // 2000 and a first block of 1600, 400 remain and no second block follows; a budget of 500
        // or less gives an empty text.
        if (rest <= 500)
            continue;
        const SearchHit& hit = hits[i];
        QString block;
        if (hit.kind == SearchHit::Kind::projekt) {
            const auto it = std::find_if(projects.begin(), projects.end(), [&](const Project* p) { return p->id == hit.refId; });
            // A hit whose record is not among those given is passed over. It costs no budget but
            // still counts as one of the eight.
            if (it == projects.end())
                continue;
            block = projektBlock(**it, terme);
        } else {
            const auto it = std::find_if(sessions.begin(), sessions.end(), [&](const Session* s) { return s->id == hit.refId; });
            if (it == sessions.end())
                continue;
            block = meetingBlock(**it, terme);
        }
        // Cut first, then counted, so that only what is really handed over is charged to the
        // budget.
        block = Graphemes::prefix(block, rest);
        rest -= Graphemes::count(block);
        bloecke.append(block);
    }
    return bloecke.join(QStringLiteral("\n\n"));
}

} // namespace kx::SearchService
