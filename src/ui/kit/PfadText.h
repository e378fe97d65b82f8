#pragma once

#include <QString>

namespace kx::Kit {

// A file path for a wrapping label: it may break after every "/", so a long
// path never widens the screen.
inline QString umbrechbarerPfad(const QString& pfad)
{
    QString out = pfad;
    return out.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

} // namespace kx::Kit
