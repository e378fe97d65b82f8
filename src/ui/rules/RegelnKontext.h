#pragma once

#include <QUuid>

#include <functional>

namespace kx {

class PersonStore;
class ProjectStore;
class SessionStore;

// What the views of the rules tab work with: the stores (the status report
// wizard needs the meetings too) and the host's way to open a task.
struct RegelnKontext {
    ProjectStore& projects;
    PersonStore& personen;
    SessionStore& sessions;
    std::function<void(const QUuid& aufgabeId)> onOpenTask;
};

} // namespace kx
