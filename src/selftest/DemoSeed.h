#pragma once

#include "base/Date.h"
#include "model/Project.h"
#include "stores/PersonStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <iosfwd>
#include <vector>

namespace kx {

// "--demoexport <folder>": writes a fictitious, interlinked workspace into
// the folder as personen.json and projects.json (the people pool and five
// projects), in the form the stores read, so that it can serve as a data
// folder for demonstrations; then prints a summary line and a six-week
// utilisation preview of what it wrote. It reads nothing, and where either
// file is already there (the folder may be a real data folder) it writes
// nothing and ends with 1.
namespace DemoSeed {

// The whole workspace in memory.
struct Arbeitsplatz {
    PersonStore::Datei pool;
    std::vector<Project> projekte;
};

// Builds the workspace. Every date is a day offset from `bezugstag`, the
// reference day, taken as its start in the local time zone; time stamps of
// creation are the moment of building.
Arbeitsplatz bauen(const QDate& bezugstag);

// The lines after the summary line: an empty line, the utilisation heading,
// the header, one line per internal person, an empty line, the team heading
// and one line per team row; `jetzt` decides the six weeks.
QStringList vorschau(const Arbeitsplatz& arbeitsplatz, const Date& jetzt);

// Writes the workspace into `dir` (absolute, or relative to the working
// folder) and prints to `out`. Returns the exit code: 0, or 1 when a file
// is already there or cannot be encoded or written.
int run(const QString& dir, std::ostream& out);
[[noreturn]] void runAndExit(const QString& dir);

} // namespace DemoSeed
} // namespace kx
