#pragma once

namespace kx {

// A named system colour. The model only names it; the UI kit decides the
// exact shade for the current palette.
enum class SystemFarbe { purple, blue, orange, teal, green, gray };

} // namespace kx
