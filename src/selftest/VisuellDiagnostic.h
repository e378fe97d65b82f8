#pragma once

#include <QString>

#include <optional>

class QImage;

namespace kx {

// --visuelltest <pfad>: draws the priority dot at its four levels, in colour
// and in grey, and the status capsule in all six states, compact and full,
// into a PNG file, without a window.
namespace VisuellDiagnostic {

// The probe's picture at twice the size (an application must exist).
std::optional<QImage> rendern();

// Makes its own offscreen application, writes the file and ends the process.
[[noreturn]] void runAndExit(const QString& pfad);

} // namespace VisuellDiagnostic
} // namespace kx
