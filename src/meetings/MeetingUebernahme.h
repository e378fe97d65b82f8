#pragma once

#include "ai/MeetingAntworten.h"
#include "model/Project.h"
#include "model/Session.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// Carrying one meeting into its project: the open action items and the
// recommendations become task candidates, the AI's statements about open
// tasks become feedback candidates, and the chosen ones are added to a copy
// of the project. Nothing here stores anything; the take-over sheet hands
// the changed copy to ProjectStore::update.
namespace MeetingUebernahme {

struct TaskKandidat {
    QUuid id;
    bool aktiv = false;
    QString titel;
    ProjektAufgabe::Art art = ProjektAufgabe::Art::task;
    std::optional<Date> faellig;
    QString ownerName;
    std::optional<QUuid> beteiligterId;
    std::optional<QUuid> gateId;
    bool dublette = false;             // the project has a task of an equivalent title
    std::optional<QUuid> quellTodoId;  // the action item it was made from

    bool operator==(const TaskKandidat&) const = default;
};

struct RueckmeldungKandidat {
    QUuid id;
    bool aktiv = true;
    QUuid aufgabeId;
    QString aufgabenTitel; // as it stood when the search ran
    Rueckmeldung::Typ typ = Rueckmeldung::Typ::thema;
    QString aussage;
    std::optional<double> restaufwandPT;

    bool operator==(const RueckmeldungKandidat&) const = default;
};

// The first unreleased gate in gate order; none when all are released or there are none.
std::optional<QUuid> standardGate(const Project& projekt);

// Open action items not taken over before, then every recommendation
// (switched off, as a topic). Items whose title the project knows start
// switched off and are marked.
std::vector<TaskKandidat> aufbereiten(const Session& session, const Project& projekt);

// The tasks the feedback search sends, in project order: no topics, nothing accepted.
std::vector<ProjektAufgabe> offeneAufgaben(const Project& projekt);

// The transcript as the feedback search sends it: segment texts, one per line.
QString transkript(const Session& session);

// The answer's statements as candidates, read against the list that was
// sent. Entries naming no task of that list, or a kind other than
// "erledigt", "verzoegerung" or "thema", are dropped.
std::vector<RueckmeldungKandidat> rueckmeldungen(const MeetingRueckmeldungen& antwort,
                                                 const std::vector<ProjektAufgabe>& gesendet);

// "Meeting „Titel“ · 5. März": the source the suggestions carry.
QString quelleLabel(const Session& session);

// Appends a task for every switched-on task candidate and an open
// suggestion for every switched-on feedback candidate to `projekt`, which
// is the project as it stands now: a gate or participant removed since the
// sheet was prepared is not linked.
void anwenden(Project& projekt, const Session& session, const std::vector<TaskKandidat>& kandidaten,
              const std::vector<RueckmeldungKandidat>& rueckmeldungen);

} // namespace MeetingUebernahme
} // namespace kx
