/*
 * Applies pairs of misheard and right names to the texts of a meeting and merges new pairs into a
 * stored list. One replacer, built from the filtered and sorted pairs, is passed by reference
 * through title, segments, analysis and minutes, so its counter adds up over all of them. The
 * pairs run one after another on the same string, so a later pair also sees what an earlier one
 * wrote. Linking a meeting to a project sets the id and then runs that project's stored pairs.
 */
#include "meetings/NameFix.h"

#include "base/Graphemes.h"
#include "stores/ProjectStore.h"

#include <QRegularExpression>

#include <algorithm>

namespace kx::NameFix {

using namespace Qt::StringLiterals;

namespace {

class Ersetzer {
public:
    explicit Ersetzer(std::vector<NamensKorrektur> korrekturen) : m_korrekturen(std::move(korrekturen)) {}

    int anzahl() const { return m_anzahl; }

    void fix(QString& text)
    {
        for (const NamensKorrektur& k : m_korrekturen) {
            // The equality test minds letter case, so a pair such as "meyer" and "Meyer" still
            // runs. The plain search spares texts without the name the cost of a regular
            // expression.
            if (k.falsch == k.richtig || !text.contains(k.falsch, Qt::CaseInsensitive))
                continue;
            // Neither a letter before nor after: digits, punctuation and blanks are boundaries.
            const QRegularExpression muster(u"(?<!\\p{L})"_s + QRegularExpression::escape(k.falsch) + u"(?!\\p{L})"_s,
                                            QRegularExpression::CaseInsensitiveOption);
            if (!muster.isValid())
                continue;
            QString neu;
            qsizetype ab = 0;
            bool gefunden = false;
            // `text` stays unchanged while `neu` grows, so the match offsets remain valid. For
            // "Herr Maier kommt" and "Maier", the match spans 5 to 10: "Herr " is copied, the
            // right name added, and " kommt" follows after the loop.
            for (auto it = muster.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch treffer = it.next();
                neu += QStringView(text).sliced(ab, treffer.capturedStart() - ab);
                neu += k.richtig; // literally: no template syntax, the right name's own case
                ab = treffer.capturedEnd();
                ++m_anzahl;
                gefunden = true;
            }
            // Reached when the name occurs only inside longer words, such as "Meyer" in
            // "Meyerhof".
            if (!gefunden)
                continue;
            neu += QStringView(text).sliced(ab);
            text = std::move(neu);
        }
    }

    void fix(std::vector<QString>& texte)
    {
        for (QString& t : texte)
            fix(t);
    }

private:
    std::vector<NamensKorrektur> m_korrekturen;
    int m_anzahl = 0;
};

void fixAnalyse(Ersetzer& e, Analysis& a)
{
    e.fix(a.titel);
    e.fix(a.summary);
    e.fix(a.teilnehmer);
    e.fix(a.entscheidungen);
    e.fix(a.offeneFragen);
    e.fix(a.empfehlungen);
    for (Todo& t : a.todos) {
        e.fix(t.aufgabe);
        if (t.owner)
            e.fix(*t.owner);
    }
}

void fixProtokoll(Ersetzer& e, ProtokollDoc& p)
{
    e.fix(p.projekt);
    e.fix(p.titel);
    e.fix(p.anlass);
    e.fix(p.teilnehmende);
    e.fix(p.kontext);
    for (auto& v : p.verantwortlichkeiten) {
        e.fix(v.person);
        e.fix(v.rolle);
        e.fix(v.verantwortung);
    }
    e.fix(p.festlegungen);
    for (auto& t : p.todos) {
        e.fix(t.aufgabe);
        e.fix(t.verantwortlich);
    }
    for (auto& t : p.termine)
        e.fix(t.was);
    e.fix(p.naechsterMeilenstein);
}

} // namespace

int apply(const std::vector<NamensKorrektur>& korrekturen, Session& session)
{
    // An empty misheard name would match between non-letters and insert the right name there; an
    // empty right name would delete words.
    std::vector<NamensKorrektur> gueltig;
    std::copy_if(korrekturen.begin(), korrekturen.end(), std::back_inserter(gueltig),
                 [](const NamensKorrektur& k) { return !k.falsch.isEmpty() && !k.richtig.isEmpty(); });
    if (gueltig.empty())
        return 0;
    // Longest misheard name first; equal lengths keep their input order.
    std::vector<std::pair<qsizetype, NamensKorrektur>> nachLaenge;
    // The length is taken before the pair is moved, because `std::move` is only a cast and the
    // move itself happens inside `emplace_back`.
    for (NamensKorrektur& k : gueltig)
        nachLaenge.emplace_back(Graphemes::count(k.falsch), std::move(k));
    std::stable_sort(nachLaenge.begin(), nachLaenge.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gueltig.clear();
    for (auto& [laenge, k] : nachLaenge)
        gueltig.push_back(std::move(k));

    Ersetzer e(std::move(gueltig));
    e.fix(session.title);
    for (Segment& s : session.segments)
        e.fix(s.text);
    if (session.analysis)
        fixAnalyse(e, *session.analysis);
    if (session.protokoll)
        fixProtokoll(e, *session.protokoll);
    return e.anzahl();
}

void merken(std::vector<NamensKorrektur>& gespeichert, const std::vector<NamensKorrektur>& neu)
{
    for (const NamensKorrektur& k : neu) {
        // The search also finds entries appended earlier in this loop: "Maier" to "Meyer" followed
        // by "maier" to "Mayer" leaves one new entry, "Maier" to "Mayer".
        const auto da = std::find_if(gespeichert.begin(), gespeichert.end(), [&](const NamensKorrektur& g) {
            return g.falsch.compare(k.falsch, Qt::CaseInsensitive) == 0;
        });
        if (da == gespeichert.end()) {
            gespeichert.push_back(k);
            continue;
        }
        da->richtig = k.richtig;
        if (k.personId)
            da->personId = k.personId;
    }
}

void zuordnen(Session& session, const std::optional<QString>& projectId, const ProjectStore& projects)
{
    // The link is set even when no project is found for the id. Changing it does not undo
    // replacements made for an earlier project.
    session.projectId = projectId;
    if (const Project* p = projectId ? projects.project(projectId) : nullptr; p && !p->korrekturen.empty())
        apply(p->korrekturen, session);
}

} // namespace kx::NameFix
