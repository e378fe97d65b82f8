#pragma once

#include <QStringList>

namespace kx {

// "--transcribetest <file> [model] [compute] [workers]": runs the Whisper
// engine on one audio file and reports the time, the number of segments and
// the process's memory before and after.
namespace TranscribeDiagnostic {

// The resident memory of this process in MiB (VmRSS), -1 when unreadable.
long long footprintMiB();
[[noreturn]] void runAndExit(const QStringList& args);

} // namespace TranscribeDiagnostic
} // namespace kx
