#pragma once

#include <QImage>
#include <QPalette>
#include <QString>

#include <optional>

namespace kx::Probenbild {

// What the rendering probes draw with: the light palette of the kit's
// standard style on white.
QPalette hell();

// Writes the picture as a PNG file in one step (a half-written file is never
// left at the path) and ends the process with the probe's line: "<name>:
// geschrieben -> <pfad>" and 0, or "<name>: " and the German reason and 1.
[[noreturn]] void schreibenUndBeenden(const QString& name, const std::optional<QImage>& bild, const QString& pfad);

} // namespace kx::Probenbild
