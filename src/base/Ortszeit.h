#pragma once

#include <QByteArray>

#include <optional>

namespace kx {

// The local time zone, read once per run.
//
// While TZ is unset, glibc checks /etc/localtime again (a stat of the file)
// at every conversion to or from local time. A screen that dates 2000
// tasks on each change paid that 2000 times, more than all its other work.
// Naming the same file in TZ lets the C library keep the zone it read; the
// zone is the system's as before. A change of the system's zone takes
// effect at the next start.
class Ortszeit {
public:
    // Call first thing in main(), before any thread starts.
    static void festlegen();

    // The TZ value to set for the value found; none to keep it (the user's
    // own zone, also an empty one, which means UTC).
    static std::optional<QByteArray> tzFuer(const std::optional<QByteArray>& tz);
};

} // namespace kx
