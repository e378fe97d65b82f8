#pragma once

#include <QString>

namespace kx::bench {

// Data and settings of the run live below `ordner` (a temporary folder of the
// bench), and windows are drawn offscreen unless a platform is asked for.
// Call before the application object exists.
void privateUmgebung(const QString& ordner);

// Lets the event loop run for `ms` milliseconds (animations, deferred layouts).
void warten(int ms);

} // namespace kx::bench
