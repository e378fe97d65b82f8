#pragma once

#include <QString>

namespace kx {

// Qt's D-Bus answers every call through a thread of its own, made at the
// first use, and waits for that thread without end: a thread the system
// refused it would hang the program at its first call (the tray, the sleep
// notice, the file manager). So it is made first, while the program has no
// other threads of its own; a program the system will not give it ends.
namespace DBusFaden {

// Makes Qt's D-Bus thread, without a call over the bus; false when the
// system refused it. Call once the application object exists.
[[nodiscard]] bool starten();

// The reason the program ends with when starten() failed.
QString meldung();

} // namespace DBusFaden

} // namespace kx
