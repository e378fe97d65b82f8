#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kx::NumberText {

// The value with a fixed number of decimals, as printf's "%.<decimals>f"
// writes it in the C locale: always a point, no digit grouping, whatever
// LC_NUMERIC or the default QLocale say. fixed(12.5, 1) is "12.5".
QString fixed(double value, int decimals);

// As fixed(), with a sign also for positive values ("%+.0f"): "+25", "-3".
QString fixedSigned(double value, int decimals);

// printf's "%g" in the C locale: six significant digits, trailing zeros
// dropped, exponent form for very small or large values ("0.5", "1e-05").
QString general(double value);

// The shortest text that reads back as the same value, always with a
// fractional part: "1.0", "0.6", "2.25".
QString shortest(double value);

// A number as the functions above write it, read back whatever the locale
// says: digits with an optional sign, point and exponent, and nothing else
// ("490.0"; not "490,0", "", "12 ms" or "nan"). None when it is no such number.
std::optional<double> parse(QByteArrayView text);

// The value of one hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
int hexDigit(char c);

} // namespace kx::NumberText
