#pragma once

#include <iosfwd>

namespace kx {

// "--aktenprobe": lists, per stored project, the meetings whose folder holds
// generated Word minutes and whether those still have to be filed in the
// project's register. Reads projects.json and sessions.json itself and
// changes nothing.
namespace AktenProbe {

// The listing; returns the exit code (1 when a data file cannot be read).
int run(std::ostream& out);
[[noreturn]] void runAndExit();

} // namespace AktenProbe
} // namespace kx
