#pragma once

#include "model/Project.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace kx::SprintPlanung {

// The estimate of a task in the project's unit; none when it has none.
std::optional<double> schaetzung(const Project& p, const ProjektAufgabe& a);
// "SP" or "PT".
QString einheit(const Project& p);
// "5 SP", "— SP", "2.5 PT", "— PT": the estimate of one row.
QString schaetzText(const Project& p, const ProjektAufgabe& a);
// A figure of the sprint tab: "5.0 SP".
QString figur(const Project& p, double wert);

// Sums of the estimates of the given tasks that are open, or accepted; a
// missing estimate counts 0.
double offeneSchaetzung(const Project& p, const std::vector<const ProjektAufgabe*>& aufgaben);
double erledigteSchaetzung(const Project& p, const std::vector<const ProjektAufgabe*>& aufgaben);

// The tasks of a sprint (none: the backlog), appointments never, in stored order.
std::vector<const ProjektAufgabe*> imSprint(const Project& p, const std::optional<QUuid>& sprintId);
// The backlog without its accepted tasks.
std::vector<const ProjektAufgabe*> offenerBacklog(const Project& p);
// How many sprints the open backlog still needs at the mean velocity of the
// last three closed sprints; none without a mean above 0.
std::optional<double> forecast(const Project& p);
// The bar's share: erledigt ÷ gesamt, at most 1, 0 without a total.
double anteil(double erledigt, double gesamt);

// A sprint's name as a title or menu entry: "(Sprint)" when empty.
QString anzeigeName(const Sprint& s);

// Appends "Sprint n" (one past the highest number), running 14 calendar
// days from now. Answers the new sprint's id.
QUuid neuerSprint(Project& p, const QDateTime& jetzt);
// Removes the sprint and sends every entry that pointed to it back to the backlog.
void loescheSprint(Project& p, const QUuid& sprintId);
// Plans the first task with that id into the sprint (none: the backlog).
void setAufgabeSprint(Project& p, const QUuid& aufgabeId, const std::optional<QUuid>& sprintId);
// The first sprint with that id; none when it is gone.
Sprint* sprint(Project& p, const QUuid& id);
const Sprint* sprint(const Project& p, const QUuid& id);

} // namespace kx::SprintPlanung
