#pragma once

#include <QString>

#include <optional>

class QImage;

namespace kx {

// --timelinetest <pfad>: draws the Gantt chart of an invented project (two
// meetings, four action items, three planning items around today) whole,
// into a PNG file, without a window.
namespace TimelineDiagnostic {

// The probe's picture at twice the size (an application must exist).
std::optional<QImage> rendern();

// Makes its own offscreen application, writes the file and ends the process.
[[noreturn]] void runAndExit(const QString& pfad);

} // namespace TimelineDiagnostic
} // namespace kx
