#pragma once

namespace kx {

// "--mictest": records four seconds from the chosen microphone through the
// real capture and reports whether voice processing ran and a signal arrived.
namespace MicDiagnostic {

// Exit code 0 with a signal, 1 without, 2 when the capture cannot start.
[[noreturn]] void runAndExit();

} // namespace MicDiagnostic
} // namespace kx
