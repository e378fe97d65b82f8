/*
 * Asks the store by id at every call, caching nothing.
 */
#include "ui/team/TeamZugriff.h"

#include "stores/ProjectStore.h"

namespace kx {

const Project* TeamZugriff::current() const
{
    return projects.project(projectId);
}

} // namespace kx
