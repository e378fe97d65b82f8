#pragma once

#include <QCoreApplication>
#include <QString>

namespace kx {

// Lines kept in a record (the project history, the last AI run's line) are
// stored German, so they read the same whichever language wrote them and
// older versions and peers still understand them; a screen shows them in
// the interface language.
enum class Fassung { anzeige, verlauf };

// A marked pattern (QT_TRANSLATE_NOOP / QT_TRANSLATE_N_NOOP) in the wanted
// form; n >= 0 fills "%n" and, on screen, picks the singular or plural.
inline QString wirkungszeile(Fassung fassung, const char* kontext, const char* muster, int n = -1)
{
    if (fassung == Fassung::anzeige)
        return QCoreApplication::translate(kontext, muster, nullptr, n);
    QString text = QString::fromUtf8(muster);
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

} // namespace kx
