#pragma once

#include "model/Project.h"
#include "model/Prozessvorlage.h"

#include <optional>

namespace kx {

// The edits of a project's running checklists. Each answers whether it
// changed the project; a process or point that is gone changes nothing.
namespace ProjektProzesse {

// The process with that id, none when it is gone.
ProzessInstanz* instanz(Project& projekt, const QUuid& instanzId);

// Ticks a point off at `jetzt`, or opens it again.
bool abhaken(Project& projekt, const QUuid& instanzId, const QUuid& punktId, const Date& jetzt);
// Sets or clears the responsible participant of a point.
bool verantwortlichSetzen(Project& projekt, const QUuid& instanzId, const QUuid& punktId,
                          const std::optional<QUuid>& beteiligterId);
// Finishes a running process or reopens a finished one.
bool abschlussUmschalten(Project& projekt, const QUuid& instanzId);
// Removes the process; tasks made from its points stay.
bool entfernen(Project& projekt, const QUuid& instanzId);

// The task for a point: the one it is linked to already (`neu` false), or a
// new one on the board made from the point, linked to it and appended
// (`neu` true). None when the point is gone.
struct AufgabeAusPunkt {
    QUuid aufgabeId;
    bool neu = false;
};
std::optional<AufgabeAusPunkt> alsAufgabe(Project& projekt, const QUuid& instanzId, const QUuid& punktId,
                                          const QString& quelle, const Date& jetzt);

// Starts the template as a new running process at the front.
void starten(Project& projekt, const Prozessvorlage& vorlage, const Date& starttag);

// alsAufgabe with the source "prefix" followed by the name of the process.
std::optional<AufgabeAusPunkt> alsAufgabeAusProzess(Project& projekt, const QUuid& instanzId, const QUuid& punktId,
                                                    const QString& quellePraefix, const Date& jetzt);

} // namespace ProjektProzesse
} // namespace kx
