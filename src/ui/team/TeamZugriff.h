#pragma once

#include "model/Project.h"

#include <QString>

#include <functional>

namespace kx {

class PersonStore;
class ProjectStore;
class SyncEngine;

// What the Team tab and its parts work with: the stores and the project's
// id. Nothing keeps a copy of the project; every display and every action
// looks it up afresh.
struct TeamZugriff {
    ProjectStore& projects;
    PersonStore& personen;
    SyncEngine& sync;
    QString projectId;

    // The project as stored now; none when it is gone.
    const Project* current() const;
    // One change on the store's change path; nothing when the project is gone.
    void aendern(const std::function<void(Project&)>& aenderung) const;
    // One change of the participant with that id; nothing when it is gone.
    void aendernBeteiligter(const QUuid& id, const std::function<void(Beteiligter&)>& aenderung) const;
};

} // namespace kx
