#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// "--schreibprobe <bericht>": tries, one by one, the file operations the
// updater's swap needs beside the running program folder, asks the updater
// whether it can swap, tries the hand-over when it cannot, and writes the
// findings as a German text report. The report, not the exit code (always
// 0), tells the result.
namespace SchreibprobeDiagnostic {

// The report lines for the program folder given.
QStringList bericht(const QString& programm);
[[noreturn]] void runAndExit(const QString& berichtPfad);
// No code signing on this platform.
QString teamKennung();

} // namespace SchreibprobeDiagnostic
} // namespace kx
