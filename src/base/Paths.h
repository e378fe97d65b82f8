#pragma once

#include <QString>

namespace kx {

// Locations of the data folder and its store files. Each is computed anew on
// every call (the environment decides), and nothing here creates a folder.
namespace Paths {

// $XDG_DATA_HOME/kontorix (default ~/.local/share/kontorix).
QString dataFolder();
// projects.json in the data folder.
QString projectsFile();
// sessions.json in the data folder.
QString stateFile();
// The recordings folder: one folder per recorded meeting, named by its session id.
QString dataDir();

} // namespace Paths

} // namespace kx
