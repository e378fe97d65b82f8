/*
 * Builds every path by joining a fixed name to the folder above it: the generic data location
 * holds the data folder, which holds the rest.
 */
#include "base/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace kx::Paths {

QString dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kontorix"));
}

QString projectsFile()
{
    return QDir(dataFolder()).filePath(QStringLiteral("projects.json"));
}

QString stateFile()
{
    return QDir(dataFolder()).filePath(QStringLiteral("sessions.json"));
}

QString dataDir()
{
    return QDir(dataFolder()).filePath(QStringLiteral("recordings"));
}

} // namespace kx::Paths
