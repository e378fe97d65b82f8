/*
 * Formats a float with std::to_chars, which ignores the locale.
 */
#include "meetings/AudioText.h"

#include <charconv>

namespace kx::AudioText {

QString kurz(float wert)
{
    char puffer[32];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
    if (fehler != std::errc())
        return QStringLiteral("nan");
    QString text = QString::fromLatin1(puffer, int(ende - puffer));
    // 1 gives "1" and becomes "1.0"; the letter test leaves "1e-07", "inf" and "nan" alone.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace kx::AudioText
