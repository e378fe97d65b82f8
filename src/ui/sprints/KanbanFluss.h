#pragma once

#include "model/Project.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace kx::KanbanFluss {

// The key of a status in wipLimits: its stored text ("inArbeit").
QString schluessel(ProjektAufgabe::Status status);
// The stored value under the status's key, whatever it is.
std::optional<qint64> gespeichert(const Project& p, ProjektAufgabe::Status status);
// The column's limit: a stored value of at least 1.
std::optional<qint64> limit(const Project& p, ProjektAufgabe::Status status);
// Sets the limit; none, 0 or below removes the key.
void setLimit(Project& p, ProjektAufgabe::Status status, std::optional<qint64> wert);

// Work items: tasks and milestones, in stored order.
bool istArbeit(const ProjektAufgabe& a);
std::vector<const ProjektAufgabe*> karten(const Project& p, ProjektAufgabe::Status status);
qint64 anzahl(const Project& p, ProjektAufgabe::Status status);
// More cards than the column's limit.
bool ueber(const Project& p, ProjektAufgabe::Status status);
// Short labels of the columns over their limit, in column order.
QStringList ueberlaufen(const Project& p, const std::vector<ProjektAufgabe::Status>& spalten);

qint64 inArbeit(const Project& p);
qint64 fertig(const Project& p);
// Mean days from creation to acceptance, "2.5 T"; "—" without any.
QString durchlaufText(const Project& p);

} // namespace kx::KanbanFluss
