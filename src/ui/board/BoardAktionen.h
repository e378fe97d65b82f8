#pragma once

#include "model/Project.h"

#include <QString>

#include <functional>

namespace kx {

class EintragListe;

// What the parts of the Board ask of it: the project as it is now, the one
// write path, the collapse state and the way into the inspector.
struct BoardAktionen {
    std::function<const Project*()> projekt;
    // Applies a change to the stored project (nothing when it is gone).
    std::function<void(const std::function<void(Project&)>&)> aendern;
    // Applies a change to that gate alone (nothing when it is gone).
    std::function<void(const QUuid& gateId, const std::function<void(ProjektGate&)>&)> gate;
    std::function<bool(const QString& key, bool standard)> offen;
    std::function<void(const QString& key, bool standard)> umschalten;
    std::function<void(const QUuid&)> oeffnen;
    // Appends a new entry of a kind, saves and opens it.
    std::function<void(ProjektAufgabe::Art, const std::optional<QUuid>& gateId)> hinzufuegen;

    // A list of entries wired to these actions; `key` names its group.
    EintragListe* liste(const QString& key) const;
};

} // namespace kx
