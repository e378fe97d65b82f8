#pragma once

#include <QLocale>
#include <QString>

namespace kx::ZahlText {

// A number as the user reads it: in the locale, at most two decimals, no
// trailing zeros (1.5 is "1,5" and 2 is "2" in German).
QString kurz(double wert, const QLocale& locale = QLocale());

} // namespace kx::ZahlText
