#include "ai/ProjektAuswertung.h"

#include "base/DateText.h"
#include "documents/Export.h"
#include "model/Todo.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace kx::ProjektAuswertung {

using namespace Qt::StringLiterals;

Pruefung pruefen(const Project& projekt, const std::vector<Session>& meetings, bool force)
{
    Pruefung p;
    p.fingerprint = projekt.currentWissensFingerprint();
    p.wissenGeaendert = projekt.wissensFingerprint != p.fingerprint;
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

bool leer(const ConsolidateResult& antwort)
{
    return antwort.milestones.empty() && antwort.aufgaben.empty() && antwort.topics.empty();
}

bool nichtsMarkiert(const TriageResult& triage)
{
    return triage.aktive().isEmpty();
}

QString allesAktuellZeile()
{
    return u"Alles aktuell — keine Auswertung nötig (keine neuen Meetings, Wissen unverändert)."_s;
}

QString komplettZeile()
{
    return u"Komplett-Auswertung (alle Bereiche)."_s;
}

QString triageOhneBereichZeile(const TriageResult& triage)
{
    const QString zeile = u"Triage: nichts zu aktualisieren"_s;
    return triage.begruendung.isEmpty() ? zeile + u'.' : zeile + u" — "_s + triage.begruendung;
}

QString gateZeile(const GateAnalyseResult& antwort, qint64 gesendet, qint64 neueVorschlaege)
{
    QSet<qint64> ohneGate;
    for (qint64 n : antwort.ohneGate)
        if (n >= 0 && n < gesendet)
            ohneGate.insert(n);
    const qint64 zugeordnet = gesendet - qint64(ohneGate.size());
    QString zeile = u"Gate-Analyse: %1 Gates definiert, %2 Einträge zugeordnet"_s.arg(antwort.gates.size()).arg(zugeordnet);
    if (neueVorschlaege > 0)
        return zeile + u", %1 Vorschläge im PL-Dialog."_s.arg(neueVorschlaege);
    return zeile + u'.';
}

QString konsolidierungsZeile(const ConsolidateResult& antwort, qint64 gesendet)
{
    const QString zeile = u"Board konsolidiert: aus %1 offenen Einträgen wurden %2 Milestones, %3 Aufgaben, %4 Topics"_s
                              .arg(gesendet)
                              .arg(antwort.milestones.size())
                              .arg(antwort.aufgaben.size())
                              .arg(antwort.topics.size());
    if (antwort.entfallen.empty())
        return zeile + u'.';
    return zeile + u" (%1 entfielen als redundant)."_s.arg(antwort.entfallen.size());
}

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
