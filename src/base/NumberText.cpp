/*
 * Turns doubles into text and back with std::to_chars and std::from_chars, which ignore the
 * locale. The writers format into a stack buffer and copy the result into a QString; parse() takes
 * a whole finite number or nothing.
 */
#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kx::NumberText {

QString fixed(double value, int decimals)
{
    // The largest double has 309 digits before the point.
    char buffer[320 + 64];
    // Sign, 309 digits, point and 64 decimals make 375 characters, within the buffer's 384; a
    // higher limit needs a larger buffer.
    const int precision = std::clamp(decimals, 0, 64);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString fixedSigned(double value, int decimals)
{
    // The sign follows the text, not the value: -0.3 without decimals gives "-0", and 0 gives
    // "+0".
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

std::optional<double> parse(QByteArrayView text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading plus; the signed form writes one.
    if (begin != end && *begin == '+' && end - begin > 1 && *(begin + 1) != '-')
        ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // ptr short of end means trailing characters, as in "12 ms"; from_chars itself accepts "inf"
    // and "nan", so isfinite drops them.
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shortest(double value)
{
    char buffer[320 + 64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Whole numbers come without a point: "1" becomes "1.0".
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace kx::NumberText
