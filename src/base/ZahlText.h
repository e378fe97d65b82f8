#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace kx::ZahlText {

// A number as the user reads it: in the locale, at most two decimals, no
// trailing zeros (1.5 is "1,5" and 2 is "2" in German).
QString kurz(double wert, const QLocale& locale = QLocale());

// A figure on screen with a fixed number of decimals, in the interface
// language's separator and without grouping: 19.5 is "19,5" in German,
// "19.5" in English, whatever LC_NUMERIC says. Files and exports keep
// NumberText::fixed.
QString fest(double wert, int stellen, const QLocale& locale = QLocale());

// A file size as the user reads it: whole kilobytes up to a megabyte, then
// megabytes with one decimal ("1,5 MB"); a file under a kilobyte is
// "< 1 KB", never "0 KB", and only an empty one is "0 KB".
QString groesse(qint64 bytes, const QLocale& locale = QLocale());

// A number the user typed, read in the locale (with its number options):
// an empty text is valid and gives no value; text that is no finite number
// ("nan", "inf", "1e400", "∞") is invalid like any other text that is no
// number. The one reading of every number field.
struct Eingabe {
    bool gueltig = false;
    std::optional<double> wert;
};
enum class Stellen { ganz, bruch };
Eingabe lesen(const QString& text, const QLocale& locale = QLocale(), Stellen stellen = Stellen::bruch);

} // namespace kx::ZahlText
