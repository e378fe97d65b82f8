#pragma once

#include <QCoreApplication>
#include <QString>

namespace kx {

// The lines a wizard shows before it applies are also written into the
// project history. The preview follows the interface language; the history
// keeps German, so it reads the same whichever language wrote it.
enum class Fassung { anzeige, verlauf };

// A marked pattern (QT_TRANSLATE_NOOP / QT_TRANSLATE_N_NOOP) in the wanted
// form; n >= 0 fills "%n" and picks the English singular or plural.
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
