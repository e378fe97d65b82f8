#pragma once

#include <QString>

namespace kx::AudioText {

// A 32-bit float in its shortest decimal form that reads back as the same
// value, with at least one decimal: "0.0", "0.25", "1e-07".
QString kurz(float wert);

} // namespace kx::AudioText
