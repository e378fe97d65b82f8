#pragma once

#include "base/JsonCoding.h"
#include "model/ChecklistenPunkt.h"
#include "model/KontextRef.h"
#include "model/ProjektAufgabeStatus.h"
#include "model/ProjektDokument.h"
#include "model/SubAufgabe.h"
#include "model/Taetigkeit.h"

namespace kx {

// One entry of a project's board: a task, milestone, open topic or
// appointment. The record keeps no invariants: the status change keeps
// fortschritt, erledigtAm and restaufwandPT in step, and nobody here checks
// that the referenced ids exist.
struct ProjektAufgabe {
    enum class Art { task, milestone, topic, termin };
    using Status = ProjektAufgabeStatus;

    QUuid id;
    QString titel;
    Art art = Art::task;
    Status status = Status::geplant;
    qint64 fortschritt = 0; // percent
    std::optional<Date> faellig;
    QString verantwortlich; // free text, possibly several names
    std::optional<QUuid> verantwortlichId; // participant
    std::optional<QUuid> gateId;
    QString notizen;
    QString quelle; // "manuell" for entries added by hand on the board
    Date createdAt; // reading default: now
    std::optional<Date> erledigtAm;
    std::optional<double> aufwandPT;
    std::optional<double> restaufwandPT;
    std::vector<QUuid> skillIds; // pool skills
    std::vector<QUuid> abhaengigkeiten; // entries of the same project
    std::vector<SubAufgabe> subtasks;
    std::optional<QUuid> prueftFuerId; // on a review entry: the entry it checks
    std::optional<QUuid> zugewiesenId; // participant
    std::vector<KontextRef> kontext;
    std::vector<ChecklistenPunkt> checkliste;
    qint64 nummer = 0; // 0: not yet numbered
    std::optional<QString> herkunftSessionId;
    std::optional<QUuid> herkunftTodoId;
    std::optional<double> budgetPT;
    std::vector<Taetigkeit> taetigkeiten;
    std::vector<ProjektDokument> dokumente;
    QString kategorie; // groups entries in estimate-against-actual evaluations
    std::optional<double> storyPoints;
    std::optional<QUuid> sprintId;

    bool operator==(const ProjektAufgabe&) const = default;

    // Whether the participant with this id and display name is responsible.
    // A set verantwortlichId decides alone; only without it the free text counts.
    bool istVerantwortlich(const QUuid& beteiligterId, const QString& name) const;
    // Booked effort in person-days; every booking counts, billable or not.
    double geleistetePT(double stundenProTag) const;
    // Nobody linked, nobody assigned and no name in the free text.
    bool ohneVerantwortlichen() const;
    // What decides the remaining effort, in this order: an appointment has
    // none; open sub-tasks decide when there are any; a done task has none
    // left; once the task has bookings and an estimate, the bookings count
    // against it; else the typed remainder, falling back to the estimate.
    enum class RestQuelle { termin, subtasks, erledigt, taetigkeiten, getippt };
    RestQuelle restQuelle() const;
    // The remaining effort in person-days, the one every screen and every
    // planning computation uses, by restQuelle(): 0 for an appointment or a
    // done task; the open sub-tasks' rests (0.5 for one without a value); the
    // estimate less the booked person-days (never below 0); else the typed
    // remainder or the estimate. None for a task with neither.
    std::optional<double> effektiverRestaufwandPT(double stundenProTag) const;
};

template<> struct EnumCoding<ProjektAufgabe::Art> {
    static constexpr std::array values{
        std::pair{ProjektAufgabe::Art::task, std::string_view("task")},
        std::pair{ProjektAufgabe::Art::milestone, std::string_view("milestone")},
        std::pair{ProjektAufgabe::Art::topic, std::string_view("topic")},
        std::pair{ProjektAufgabe::Art::termin, std::string_view("termin")},
    };
};

bool fromJson(const JsonValue& v, ProjektAufgabe& a);
void toJson(JsonWriter& w, const ProjektAufgabe& a);

} // namespace kx
