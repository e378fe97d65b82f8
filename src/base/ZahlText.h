#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>

#include <optional>

namespace kx::ZahlText {

// A number as the user reads it and as a number field shows it: in the
// locale, at most `stellen` decimals, no trailing zeros (1.5 is "1,5" and 2
// is "2" in German), digit grouping only when asked for.
QString kurz(double wert, int stellen = 2, const QLocale& locale = QLocale(), bool gruppiert = false);

// A figure on screen with a fixed number of decimals, in the interface
// language's separator and without grouping: 19.5 is "19,5" in German,
// "19.5" in English, whatever LC_NUMERIC says. Files and exports keep
// datei().
QString fest(double wert, int stellen, const QLocale& locale = QLocale());

// The figures of each kind, one writing each, in the interface language.
// Hours and person-days give the number alone, since the sentence around
// it places the unit: hours with two decimals, the quarter hour a booking
// holds ("7,25", "3,00"), person-days with one decimal ("12,5", "2,0").
// A figure whose screen names another precision passes it: a sum of a
// task's hours has one decimal ("12,0"), the person-days they give two ("1,50").
QString stunden(double stunden, int stellen = 2);
QString pt(double pt, int stellen = 1);
// A figure of person-days standing alone: "12,5 PT".
QString personentage(double pt, int stellen = 1);
// A percentage, whole: "67 %".
QString prozent(double prozent);
// Whole euros, rounded half to even, always grouped: "1.500 €".
QString euro(double betrag);

// A file size as the user reads it: rounded kilobytes below 1024 of them,
// then megabytes with one decimal ("1,5 MB"). 500 bytes are "0 KB", and
// 1 048 575 bytes (1023.999 KB) are "1024 KB": the megabyte starts at 1024 KB exactly.
QString groesse(qint64 bytes, const QLocale& locale = QLocale());
// A size in whole kilobytes, cut and never grouped, whatever its size: the
// lines of the filing plan ("0 KB" for 500 bytes, "5120 KB" for 5 MB).
QString ganzeKilobytes(qint64 bytes);

// A number the user typed, read in the locale: an empty text is valid and
// gives no value; text that is no finite number ("nan", "inf", "1e400",
// "∞") is invalid like any other text that is no number. Group separators
// count only where the locale puts them, every three digits before the
// decimal separator: "1.500" is 1500 in German, "1.5" and "15.00" are no
// number, so no typed text ever reads as a number it does not show. The one
// reading of every number field, whatever the kind.
struct Eingabe {
    bool gueltig = false;
    std::optional<double> wert;
};
// stunden: a duration in hours, also as hours and minutes ("1:30" is 1.5).
enum class Stellen { ganz, bruch, stunden };
Eingabe lesen(const QString& text, const QLocale& locale = QLocale(), Stellen stellen = Stellen::bruch);

// Numbers in files, exports and prompts: as printf writes them in the C
// locale, whatever LC_NUMERIC or the default QLocale say.

// The value with a fixed number of decimals ("%.<stellen>f"): always a
// point, no digit grouping. datei(12.5, 1) is "12.5".
QString datei(double wert, int stellen);

// As datei(), with a sign also for positive values ("%+.0f"): "+25", "-3".
QString dateiMitVorzeichen(double wert, int stellen);

// printf's "%g": six significant digits, trailing zeros dropped, exponent
// form for very small or large values ("0.5", "1e-05").
QString dateiAllgemein(double wert);

// The shortest text that reads back as the same value, always with a
// fractional part: "1.0", "0.6", "2.25".
QString dateiGenau(double wert);

// A number as the functions above write it, read back whatever the locale
// says: digits with an optional sign, point and exponent, and nothing else
// ("490.0"; not "490,0", "", "12 ms" or "nan"). None when it is no such number.
std::optional<double> dateiLesen(QByteArrayView text);

// The value of one hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
int hexZiffer(char c);
// Whether the text is one or more of the digits 0-9 and nothing else.
bool nurZiffern(QStringView text);

} // namespace kx::ZahlText
