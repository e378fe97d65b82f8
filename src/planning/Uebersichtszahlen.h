#pragma once

#include "base/Date.h"
#include "model/Project.h"
#include "model/Session.h"

#include <QDateTime>

#include <optional>
#include <vector>

// The figures and rows of a project's dashboard and status frames, derived
// afresh from the records at every drawing: nothing here is cached or stored.
namespace kx::Uebersichtszahlen {

// The eight figures of the project pulse.
struct Puls {
    int aufgabenOffen = 0;
    int abgenommen = 0;
    int ueberfaellig = 0;
    int topicsOffen = 0;
    int ohneVerantwortlichen = 0;
    int rueckmeldungen = 0;
    int meetings = 0;
    int risiken = 0; // open or occurred

    bool operator==(const Puls&) const = default;
};

// `meetings` comes from meetingAnzahl; `jetzt` decides the overdue figure:
// due before the midnight that begins its day in the local time zone.
Puls puls(const Project& projekt, int meetings, const QDateTime& jetzt);
// The sessions whose project is this one, whatever their status.
template<class Sessions> int meetingAnzahl(const QString& projectId, const Sessions& sessions)
{
    int n = 0;
    for (const Session& s : sessions)
        n += s.projectId && *s.projectId == projectId ? 1 : 0;
    return n;
}

// Acceptance figures over every entry that is not a topic.
struct Rollup {
    int gesamt = 0;
    int abgenommen = 0;
    int wartend = 0; // in test or awaiting acceptance

    bool operator==(const Rollup&) const = default;
};
Rollup rollup(const Project& projekt);

// One decision of a meeting, dated with the meeting's start; its position
// in the newest-first list is its identity.
struct Entscheidung {
    int position = 0;
    Date datum;
    QString text;

    bool operator==(const Entscheidung&) const = default;
};
// The decisions of the given meetings, newest first; equal dates keep the
// meeting order and, within a meeting, the stored order.
std::vector<Entscheidung> entscheidungen(const std::vector<const Session*>& meetings);

// Progress of a running checklist over its mandatory points.
struct ProzessStand {
    int pflicht = 0;
    int erledigt = 0;
    double anteil = 0;                    // 0 without mandatory points
    std::optional<ProzessPunkt> naechster; // first open mandatory point in stored order

    bool operator==(const ProzessStand&) const = default;
};
ProzessStand prozessStand(const ProzessInstanz& prozess);
// The processes not yet closed, in stored order.
std::vector<ProzessInstanz> laufendeProzesse(const Project& projekt);

// The knowledge entries of the jump bar: systems and filing places, in stored order.
std::vector<WissensEintrag> absprunge(const Project& projekt);

} // namespace kx::Uebersichtszahlen
