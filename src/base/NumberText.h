#pragma once

#include <QString>

namespace kx::NumberText {

// The value with a fixed number of decimals, as printf's "%.<decimals>f"
// writes it in the C locale: always a point, no digit grouping, whatever
// LC_NUMERIC or the default QLocale say. fixed(12.5, 1) is "12.5".
QString fixed(double value, int decimals);

// As fixed(), with a sign also for positive values ("%+.0f"): "+25", "-3".
QString fixedSigned(double value, int decimals);

} // namespace kx::NumberText
