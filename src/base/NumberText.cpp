#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kx::NumberText {

QString fixed(double value, int decimals)
{
    // The largest double has 309 digits before the point.
    char buffer[320 + 64];
    const int precision = std::clamp(decimals, 0, 64);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString fixedSigned(double value, int decimals)
{
    QString text = fixed(value, decimals);
    if (!text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('+'));
    return text;
}

QString general(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString shortest(double value)
{
    char buffer[320 + 64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace kx::NumberText
