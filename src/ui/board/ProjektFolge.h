#pragma once

#include <QString>

#include <functional>

class QObject;

namespace kx {

class ProjectStore;

// Calls `folgen` whenever the store changes, loads or drops the project with
// this id, for as long as `ziel` lives; changes of other projects stay silent.
void folgeProjekt(ProjectStore& store, const QString& projectId, QObject* ziel, std::function<void()> folgen);

} // namespace kx
