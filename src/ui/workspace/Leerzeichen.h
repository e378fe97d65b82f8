#pragma once

#include <QString>

namespace kx {

// The text without blanks at either end: spaces of any width and tabs.
// Line breaks stay.
inline QString ohneRandLeerzeichen(const QString& text)
{
    const auto leer = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && leer(text[anfang]))
        ++anfang;
    while (ende > anfang && leer(text[ende - 1]))
        --ende;
    return text.mid(anfang, ende - anfang);
}

} // namespace kx
