#pragma once

#include "ai/TriageResult.h"
#include "model/ConsolidateResult.h"
#include "model/GateAnalyseResult.h"
#include "model/Project.h"
#include "model/Session.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace kx {

// The pure steps of the AI runs on a whole project: what is new since the
// last evaluation, how the meetings are written for the LLM, how the lists
// sent are numbered, and the status line each run leaves on the project.
// The status lines are project data (synchronised to every member), so they
// are kept in one language and not translated.
namespace ProjektAuswertung {

// The local check before any LLM call.
struct Pruefung {
    bool vollstaendig = false;    // every area from all meetings, no triage
    bool wissenGeaendert = false; // the knowledge fingerprint differs from the stored one
    QString fingerprint;          // the knowledge fingerprint now
    std::vector<Session> neue;    // meetings the last evaluation did not take into account
    std::vector<Session> zuSenden;
    std::vector<QString> bekannt; // ids of all the project's meetings now, in their order

    bool nichtsZuTun() const { return !vollstaendig && neue.empty() && !wissenGeaendert; }
};

// `meetings` are the project's meetings, oldest first. A project never
// evaluated is always evaluated completely.
Pruefung pruefen(const Project& projekt, const std::vector<Session>& meetings, bool force);

// The meetings as the evaluation reads them: each under "## Meeting <n>",
// numbered by its place in the list sent, and the map back to the ids.
struct MeetingText {
    QString text;
    std::map<qint64, QString> nummern;
};
MeetingText markdown(const std::vector<Session>& meetings);

// The open board entries both board runs send, numbered densely from 0 in
// task-list order (blank titles and accepted entries are left out), and the
// consolidation's map from those numbers to the entries as they were sent.
std::vector<std::pair<qint64, ProjektAufgabe>> offeneEintraege(const Project& projekt);
std::map<qint64, ProjektAufgabe> quellen(const std::vector<std::pair<qint64, ProjektAufgabe>>& offene);

// Whether an answer carries anything to apply.
bool leer(const GateAnalyseResult& antwort);
bool leer(const ConsolidateResult& antwort);
bool nichtsMarkiert(const TriageResult& triage);

// The status lines.
QString allesAktuellZeile();
QString komplettZeile();
QString triageOhneBereichZeile(const TriageResult& triage);
// Entries assigned: the entries sent minus the distinct sent numbers left
// without a gate, so repeated or foreign numbers never push it below 0.
QString gateZeile(const GateAnalyseResult& antwort, qint64 gesendet, qint64 neueVorschlaege);
QString konsolidierungsZeile(const ConsolidateResult& antwort, qint64 gesendet);
// A stored status line in the interface language; a line these functions did
// not write (an older wording, a foreign text) stays as stored.
QString anzeige(const QString& gespeichert);

// The status report's period: the last seven calendar days up to `bis`.
QDateTime berichtVon(const QDateTime& bis);
// "statusbericht-intern-2025-03-07.md": the day of `jetzt` in local time.
QString berichtDateiname(bool intern, const QDateTime& jetzt);

// The open suggestions of a project, for the gate analysis' count of new ones.
qint64 offeneVorschlaege(const Project& projekt);

} // namespace ProjektAuswertung
} // namespace kx
