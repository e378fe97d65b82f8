/*
 * Works out what an AI evaluation of a project has to read, and writes the status line a run
 * leaves behind. pruefen compares the ids and fingerprint stored on the project with the present
 * state; markdown then turns the chosen meetings into text with a number-to-id map. The line
 * builders fill German templates in the Fassung::verlauf form for storage, and anzeige goes the
 * other way: it recognises a stored line and builds it again as Fassung::anzeige. Both directions
 * share the templates, so rewording one also changes which stored lines are recognised.
 */
#include "ai/ProjektAuswertung.h"

#include "base/DateText.h"
#include "documents/Export.h"
#include "model/Todo.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace kx::ProjektAuswertung {

using namespace Qt::StringLiterals;

// Meetings are compared by id alone, so one whose content was edited later does not count as new.
// With stored ids A and B and meetings A, B, C, bekannt becomes A, B, C and neue holds just C. A
// complete run fills neue too, but sends the whole list.
Pruefung pruefen(const Project& projekt, const std::vector<Session>& meetings, bool force)
{
    Pruefung p;
    p.fingerprint = projekt.currentWissensFingerprint();
    p.wissenGeaendert = projekt.wissensFingerprint != p.fingerprint;
    // Without force both traces must be missing: a project with an empty id list but a date set
    // still takes the partial path.
    p.vollstaendig = force || (projekt.analyzedMeetingIds.empty() && !projekt.lastAnalyzedAt);
    const QSet<QString> gesehen(projekt.analyzedMeetingIds.begin(), projekt.analyzedMeetingIds.end());
    for (const Session& s : meetings) {
        p.bekannt.push_back(s.id);
        if (!gesehen.contains(s.id))
            p.neue.push_back(s);
    }
    // Only the knowledge changed: the evaluation reads it against all meetings.
    p.zuSenden = p.vollstaendig || p.neue.empty() ? meetings : p.neue;
    return p;
}

// Numbers are places in the given list, so the map fits only the text returned with it. If just
// the fourth meeting of a project is sent, it appears as Meeting 0.
MeetingText markdown(const std::vector<Session>& meetings)
{
    MeetingText out;
    QStringList bloecke;
    for (std::size_t i = 0; i < meetings.size(); ++i) {
        const Session& s = meetings[i];
        out.nummern.emplace(qint64(i), s.id);
        QString block = u"## Meeting "_s + QString::number(i) + u" — "_s + s.title + u" ("_s
                        + Todo::isoDay.format(s.createdAt) + u")\n\n"_s + Export::markdown(s);
        // An analysed meeting is read from its minutes, never from its transcript.
        if (!s.analysis && !s.segments.empty()) {
            QStringList texte;
            for (const Segment& seg : s.segments)
                texte.append(seg.text);
            block += u"\n\n### Transkript\n"_s + texte.join(u' ');
        }
        bloecke.append(block);
    }
    out.text = bloecke.join(u"\n\n---\n\n"_s);
    return out;
}

std::vector<std::pair<qint64, ProjektAufgabe>> offeneEintraege(const Project& projekt)
{
    // A local copy, so its entries can be moved out without touching projekt.
    GateAnalyseStand stand = projekt.gateAnalyseStand();
    std::vector<std::pair<qint64, ProjektAufgabe>> offene;
    for (GateAnalyseEintrag& e : stand.offene)
        offene.emplace_back(e.index, std::move(e.eintrag));
    return offene;
}

std::map<qint64, ProjektAufgabe> quellen(const std::vector<std::pair<qint64, ProjektAufgabe>>& offene)
{
    return {offene.begin(), offene.end()};
}

bool leer(const GateAnalyseResult& antwort)
{
    return antwort.gates.empty();
}

// entfallen is not looked at: an answer that lists dropped entries and nothing else counts as
// empty.
bool leer(const ConsolidateResult& antwort)
{
    return antwort.milestones.empty() && antwort.aufgaben.empty() && antwort.topics.empty();
}

bool nichtsMarkiert(const TriageResult& triage)
{
    return triage.aktive().isEmpty();
}

namespace {

// Must equal the context literal in the macros below. Those need a literal for the extraction
// tool, and a lookup under another context would not find their translations.
constexpr const char* auswertungKontext = "kx::ProjektAuswertung";

const char* const allesAktuell =
    QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Alles aktuell — keine Auswertung nötig (keine neuen Meetings, Wissen unverändert).");
const char* const komplett = QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Komplett-Auswertung (alle Bereiche).");
const char* const nichtsZuAktualisieren = QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Triage: nichts zu aktualisieren.");
const char* const nichtsZuAktualisierenWeil = QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Triage: nichts zu aktualisieren — %1");

const char* const gateAnalyse = QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Gate-Analyse: %1, %2.");
const char* const gateAnalyseMitVorschlaegen = QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Gate-Analyse: %1, %2, %3.");
const char* const gatesDefiniert = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n Gates definiert");
const char* const eintraegeZugeordnet = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n Einträge zugeordnet");
const char* const vorschlaegeImDialog = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n Vorschläge im PL-Dialog");

const char* const konsolidiert = QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Board konsolidiert: aus %1 wurden %2, %3, %4.");
const char* const konsolidiertOhneRedundante =
    QT_TRANSLATE_NOOP("kx::ProjektAuswertung", "Board konsolidiert: aus %1 wurden %2, %3, %4 (%5).");
const char* const offeneEintraegeAus = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n offenen Einträgen");
const char* const milestonesZahl = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n Milestones");
const char* const aufgabenZahl = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n Aufgaben");
const char* const topicsZahl = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n Topics");
const char* const redundant = QT_TRANSLATE_N_NOOP("kx::ProjektAuswertung", "%n entfielen als redundant");

QString text(Fassung fassung, const char* muster, qint64 n = -1)
{
    return wirkungszeile(fassung, auswertungKontext, muster, int(n));
}

QString triageText(Fassung fassung, const QString& begruendung)
{
    return begruendung.isEmpty() ? text(fassung, nichtsZuAktualisieren)
                                 : text(fassung, nichtsZuAktualisierenWeil).arg(begruendung);
}

// With 3 gates, 12 entries and 2 suggestions the three-part template is used; with 0 suggestions
// the last part is left out. The optional group in zahlenZeile mirrors this choice.
QString gateText(Fassung fassung, qint64 gates, qint64 zugeordnet, qint64 vorschlaege)
{
    const QString definiert = text(fassung, gatesDefiniert, gates);
    const QString eintraege = text(fassung, eintraegeZugeordnet, zugeordnet);
    if (vorschlaege > 0)
        return text(fassung, gateAnalyseMitVorschlaegen).arg(definiert, eintraege, text(fassung, vorschlaegeImDialog, vorschlaege));
    return text(fassung, gateAnalyse).arg(definiert, eintraege);
}

// The counts of a consolidation: entries sent, milestones, tasks, topics, dropped.
using Konsolidierung = std::array<qint64, 5>;

// A dropped count of 0 selects the template without the bracket. One arg call fills the
// placeholders in a single pass, so inserted text is not searched for further ones.
QString konsolidierungsText(Fassung fassung, const Konsolidierung& z)
{
    const QString aus = text(fassung, offeneEintraegeAus, z[0]);
    const QString milestones = text(fassung, milestonesZahl, z[1]);
    const QString aufgaben = text(fassung, aufgabenZahl, z[2]);
    const QString topics = text(fassung, topicsZahl, z[3]);
    if (z[4] == 0)
        return text(fassung, konsolidiert).arg(aus, milestones, aufgaben, topics);
    return text(fassung, konsolidiertOhneRedundante).arg(aus, milestones, aufgaben, topics, text(fassung, redundant, z[4]));
}

// The counts in a stored line, in order; a line whose German pattern does
// not take them back exactly is not one of ours.
std::vector<qint64> zahlen(const QRegularExpressionMatch& treffer)
{
    // mid(1) drops the whole match and leaves the groups. Qt ends the list at the last group that
    // captured, so an unused optional group at the end is absent, which is why the callers check
    // the size.
    std::vector<qint64> out;
    for (const QString& teil : treffer.capturedTexts().mid(1))
        out.push_back(teil.isEmpty() ? 0 : teil.toLongLong());
    return out;
}

QRegularExpression zeilenAusdruck(const QString& muster)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(muster), QRegularExpression::DotMatchesEverythingOption);
}

// Reads the numbers with a pattern, builds the line again from them and accepts it only if the
// result equals the stored text. A line with "(0 entfielen als redundant)" matches the board
// pattern, but 0 is written without the bracket, so the comparison fails. The patterns repeat the
// German templates and must be changed together with them.
std::optional<QString> zahlenZeile(const QString& gespeichert)
{
    static const QRegularExpression gate =
        zeilenAusdruck(uR"(Gate-Analyse: (\d+) Gates definiert, (\d+) Einträge zugeordnet(?:, (\d+) Vorschläge im PL-Dialog)?\.)"_s);
    static const QRegularExpression board = zeilenAusdruck(
        uR"(Board konsolidiert: aus (\d+) offenen Einträgen wurden (\d+) Milestones, (\d+) Aufgaben, (\d+) Topics(?: \((\d+) entfielen als redundant\))?\.)"_s);
    if (const auto treffer = gate.match(gespeichert); treffer.hasMatch()) {
        const std::vector<qint64> z = zahlen(treffer);
        const qint64 vorschlaege = z.size() > 2 ? z[2] : 0;
        if (gateText(Fassung::verlauf, z[0], z[1], vorschlaege) == gespeichert)
            return gateText(Fassung::anzeige, z[0], z[1], vorschlaege);
    }
    if (const auto treffer = board.match(gespeichert); treffer.hasMatch()) {
        const std::vector<qint64> z = zahlen(treffer);
        const Konsolidierung k{z[0], z[1], z[2], z[3], z.size() > 4 ? z[4] : 0};
        if (konsolidierungsText(Fassung::verlauf, k) == gespeichert)
            return konsolidierungsText(Fassung::anzeige, k);
    }
    return std::nullopt;
}

} // namespace

QString allesAktuellZeile()
{
    return text(Fassung::verlauf, allesAktuell);
}

QString komplettZeile()
{
    return text(Fassung::verlauf, komplett);
}

QString triageOhneBereichZeile(const TriageResult& triage)
{
    return triageText(Fassung::verlauf, triage.begruendung);
}

QString gateZeile(const GateAnalyseResult& antwort, qint64 gesendet, qint64 neueVorschlaege)
{
    // With 5 entries sent and ohneGate 1, 1, 7, -1, the last two are out of range and the repeated
    // 1 counts once, so 4 are assigned.
    QSet<qint64> ohneGate;
    for (qint64 n : antwort.ohneGate)
        if (n >= 0 && n < gesendet)
            ohneGate.insert(n);
    const qint64 zugeordnet = gesendet - qint64(ohneGate.size());
    return gateText(Fassung::verlauf, qint64(antwort.gates.size()), zugeordnet, neueVorschlaege);
}

QString konsolidierungsZeile(const ConsolidateResult& antwort, qint64 gesendet)
{
    return konsolidierungsText(Fassung::verlauf, {gesendet, qint64(antwort.milestones.size()), qint64(antwort.aufgaben.size()),
                                                  qint64(antwort.topics.size()), qint64(antwort.entfallen.size())});
}

// Tries the fixed lines first, then the triage line without and with a reason, the counted lines
// and the area summaries. A text that fits none of them comes back unchanged.
QString anzeige(const QString& gespeichert)
{
    for (const char* fest : {allesAktuell, komplett})
        if (gespeichert == text(Fassung::verlauf, fest))
            return text(Fassung::anzeige, fest);
    static const QString triage = text(Fassung::verlauf, nichtsZuAktualisierenWeil).arg(QString());
    if (gespeichert == text(Fassung::verlauf, nichtsZuAktualisieren))
        return text(Fassung::anzeige, nichtsZuAktualisieren);
    // The prefix is the template with an empty reason. The size test keeps out a line that stops
    // right after it, which has no reason to carry over.
    if (gespeichert.startsWith(triage) && gespeichert.size() > triage.size())
        return triageText(Fassung::anzeige, gespeichert.mid(triage.size()));
    if (const std::optional<QString> gezaehlt = zahlenZeile(gespeichert))
        return *gezaehlt;
    if (const std::optional<TriageResult> bereiche = TriageResult::ausZusammenfassung(gespeichert))
        return bereiche->zusammenfassung(Fassung::anzeige);
    return gespeichert;
}

// An invalid bis stays invalid through addDays and is returned as it came; a bis whose start would
// leave the valid range serves as its own start.
QDateTime berichtVon(const QDateTime& bis)
{
    const QDateTime von = bis.addDays(-7);
    return von.isValid() ? von : bis;
}

QString berichtDateiname(bool intern, const QDateTime& jetzt)
{
    return u"statusbericht-"_s + (intern ? u"intern"_s : u"extern"_s) + u'-' + DateText::isoDay(jetzt) + u".md"_s;
}

qint64 offeneVorschlaege(const Project& projekt)
{
    return std::ranges::count(projekt.vorschlaege, PLVorschlag::Zustand::offen, &PLVorschlag::zustand);
}

} // namespace kx::ProjektAuswertung
