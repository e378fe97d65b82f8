#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace kx::test {

// How many pixels of the picture lie within `toleranz` (sum of the channel
// differences) of a colour.
inline int pixelNahe(const QImage& bild, QColor farbe, int toleranz)
{
    int anzahl = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            anzahl += std::abs(c.red() - farbe.red()) + std::abs(c.green() - farbe.green())
                          + std::abs(c.blue() - farbe.blue()) < toleranz;
        }
    return anzahl;
}

} // namespace kx::test
