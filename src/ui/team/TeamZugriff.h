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
    // One change on the store's change path; false, and nothing changed,
    // when the project is gone or the change answers false or is refused.
    template<class F> [[nodiscard]] bool aendern(F&& aenderung) const
    {
        return projects.aendern(projectId, std::forward<F>(aenderung));
    }
    // The same for a change that reaches one part of the project alone (a
    // participant, a firm); false as well when that part is gone.
    template<class Teil, class F> [[nodiscard]] bool aendernTeil(const Teil& teil, F&& aenderung) const
    {
        return projects.aendernTeil(projectId, teil, std::forward<F>(aenderung));
    }
};

} // namespace kx
