#pragma once

#include "model/Project.h"
#include "stores/ProjectStore.h"

#include <QString>

#include <utility>

namespace kx {

class PersonStore;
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
    // A change that answers false leaves the project unsaved and unannounced.
    template<class F> void aendern(F&& aenderung) const { projects.aendern(projectId, std::forward<F>(aenderung)); }
};

} // namespace kx
