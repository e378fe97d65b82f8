#pragma once

#include "model/Project.h"
#include "model/Prozessvorlage.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

class ProjectStore;

// The changes the process views make to a project's running checklists.
// Each reads the project as the store holds it now and writes it back
// through the store's one change path; a project or process gone meanwhile
// stops the change without effect (false, or no task id).
namespace ProzessAenderung {

// The project's processes as listed: running ones first, each group in stored order.
std::vector<const ProzessInstanz*> reihenfolge(const Project& projekt);
// The process of the project with that id; none when either is gone.
const ProzessInstanz* instanz(const ProjectStore& store, const QString& projectId, const QUuid& instanzId);

// Ticks a point off (with the moment) or opens it again.
[[nodiscard]] bool abhaken(ProjectStore& store, const QString& projectId, const QUuid& instanzId, const QUuid& punktId);
// Sets or clears the responsible participant of a point.
[[nodiscard]] bool verantwortlichSetzen(ProjectStore& store, const QString& projectId, const QUuid& instanzId,
                          const QUuid& punktId, const std::optional<QUuid>& beteiligterId);
// Finishes a running process or reopens a finished one.
[[nodiscard]] bool abschlussUmschalten(ProjectStore& store, const QString& projectId, const QUuid& instanzId);
// Removes the process; tasks made from its points stay.
[[nodiscard]] bool entfernen(ProjectStore& store, const QString& projectId, const QUuid& instanzId);
// The task to open for a point: a new one on the board made from the point
// and linked to it, or the task the point is already linked to (a second
// click before the row shows the link, a link that came by the sync). None
// when the point is gone or the store did not take the new task.
[[nodiscard]] std::optional<QUuid> alsAufgabe(ProjectStore& store, const QString& projectId, const QUuid& instanzId,
                                const QUuid& punktId);
// Starts the template as a new running process at the front of the
// project's processes, on the start of the day of `startDatum`.
[[nodiscard]] bool starten(ProjectStore& store, const QString& projectId, const Prozessvorlage& vorlage, const QDateTime& startDatum);

} // namespace ProzessAenderung
} // namespace kx
