/*
 * Connects the store's change, insert, remove and load signals to one callback, filtered by
 * project id.
 */
#include "ui/board/ProjektFolge.h"

#include "stores/ProjectStore.h"

namespace kx {

void folgeProjekt(ProjectStore& store, const QString& projectId, QObject* ziel, std::function<void()> folgen)
{
    // Id and callback are captured by value because the connections outlive this call.
    const auto betrifft = [projectId, folgen](const QStringList& ids) {
        if (ids.contains(projectId))
            folgen();
    };
    QObject::connect(&store, &Store::recordsChanged, ziel, betrifft);
    QObject::connect(&store, &Store::recordsInserted, ziel, betrifft);
    QObject::connect(&store, &Store::recordsRemoved, ziel, betrifft);
    // Loading names no ids, so it always counts.
    QObject::connect(&store, &Store::geladen, ziel, folgen);
}

} // namespace kx
