/*
 * Converts numbers to text and back along two separate paths. Screen figures and typed input go
 * through QLocale, most of the fixed figures by way of fest(); the file functions use to_chars and
 * from_chars, which know no locale. The two must not be mixed: a German "1,5" is no number for
 * dateiLesen(). No state is kept, so the calls need no order.
 */
#include "base/ZahlText.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kx::ZahlText {

QString kurz(double wert, int stellen, const QLocale& locale, bool gruppiert)
{
    QLocale l(locale);
    l.setNumberOptions(gruppiert ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = l.toString(wert, 'f', stellen);
    const QString komma = l.decimalPoint();
    // Without a decimal separator the zeros belong to the number itself: 100 would shrink to "1".
    if (stellen > 0 && text.contains(komma)) {
        // With two decimals in German, 1.5 goes from "1,50" to "1,5", and 2 from "2,00" to "2,",
        // whose separator is then cut too.
        while (text.endsWith(l.zeroDigit()))
            text.chop(1);
        if (text.endsWith(komma))
            text.chop(komma.size());
    }
    return text;
}

QString fest(double wert, int stellen, const QLocale& locale)
{
    QLocale ohneGruppen(locale);
    ohneGruppen.setNumberOptions(ohneGruppen.numberOptions() | QLocale::OmitGroupSeparator);
    return ohneGruppen.toString(wert, 'f', stellen);
}

QString stunden(double stunden, int stellen)
{
    return fest(stunden, stellen);
}

QString pt(double pt, int stellen)
{
    return fest(pt, stellen);
}

QString personentage(double pt, int stellen)
{
    // The qualified name is needed because the parameter pt hides the function.
    return QCoreApplication::translate("kx::ZahlText", "%1 PT").arg(ZahlText::pt(pt, stellen));
}

QString prozent(double prozent)
{
    return fest(prozent, 0) + QStringLiteral(" %");
}

QString euro(double betrag)
{
    // QLocale rounds halves away from zero; the amount is shown rounded half
    // to even, so it is rounded first (the default rounding mode) and then
    // only formatted.
    double ganz = std::nearbyint(betrag);
    if (ganz == 0.0)
        ganz = 0.0; // no "-0" for a small negative amount
    QLocale locale;
    // Grouped also where the locale leaves it out by default (the C locale).
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(ganz, 'f', 0);
    if (text.isEmpty())
        text = QString::number(std::trunc(betrag), 'f', 0);
    return text + QStringLiteral(" €");
}

namespace {

// Hours and minutes as a time sheet writes them: "1:30", "0:05", "12:00"; none for anything else.
std::optional<double> stundenUndMinuten(const QString& text)
{
    const qsizetype trenner = text.indexOf(u':');
    // Needs at least one character before the colon and exactly two after it: "1:30" has 4 - 1 =
    // 3, while "1:5" has 2 and is refused.
    if (trenner < 1 || text.size() - trenner != 3)
        return std::nullopt;
    const QStringView stunden = QStringView(text).left(trenner);
    const QStringView minuten = QStringView(text).mid(trenner + 1);
    // Six digits at most keep the hours within int, so toInt() cannot overflow.
    if (stunden.size() > 6 || !nurZiffern(stunden) || !nurZiffern(minuten) || minuten.toInt() > 59)
        return std::nullopt;
    return stunden.toInt() + minuten.toInt() / 60.0;
}

} // namespace

Eingabe lesen(const QString& text, const QLocale& locale, Stellen stellen)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {.gueltig = true, .wert = std::nullopt};
    // Text that is no "h:mm" falls through to the number reading below, so "1,5" works in an hours
    // field too.
    if (stellen == Stellen::stunden)
        if (const auto dauer = stundenUndMinuten(t))
            return {.gueltig = true, .wert = dauer};
    bool ok = false;
    // Whole numbers are read as integers, so a text with decimals is refused rather than rounded.
    const double wert = stellen == Stellen::ganz ? double(locale.toLongLong(t, &ok)) : locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(wert))
        return {};
    return {.gueltig = true, .wert = wert};
}

QString groesse(qint64 bytes, const QLocale& locale)
{
    // A negative size counts as 0. 1572864 bytes are 1536 KB, which is past the limit and gives
    // 1.5 MB.
    const double kilobytes = double(std::max<qint64>(bytes, 0)) / 1024.0;
    if (kilobytes < 1024.0)
        return fest(kilobytes, 0, locale) + QStringLiteral(" KB");
    return fest(kilobytes / 1024.0, 1, locale) + QStringLiteral(" MB");
}

QString ganzeKilobytes(qint64 bytes)
{
    return QString::number(std::max<qint64>(bytes, 0) / 1024) + QStringLiteral(" KB");
}

QString datei(double value, int decimals)
{
    // The largest double has 309 digits before the point.
    char buffer[320 + 64];
    // The limit keeps the text within the buffer: sign, 309 digits, point and 64 decimals are 375
    // of 384 characters. More decimals than 64 are cut to 64.
    const int precision = std::clamp(decimals, 0, 64);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString dateiMitVorzeichen(double value, int decimals)
{
    QString text = datei(value, decimals);
    // Looks at the text, not the value: 0 gives "+0", and -0.4 without decimals gives "-0".
    if (!text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('+'));
    return text;
}

QString dateiAllgemein(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::optional<double> dateiLesen(QByteArrayView text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading plus; the signed form writes one.
    if (begin != end && *begin == '+' && end - begin > 1 && *(begin + 1) != '-')
        ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars stops at the first character that does not fit, so "12 ms" ends before the end of
    // the text and is refused. It also accepts "inf" and "nan", which the last test turns away.
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString dateiGenau(double value)
{
    char buffer[320 + 64];
    // Without a precision, to_chars picks the fewest digits that read back as the same value; 1.0
    // comes out as "1" and gets its ".0" below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

int hexZiffer(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool nurZiffern(QStringView text)
{
    // all_of is true for an empty text, hence the separate test. Digits of other scripts fail the
    // comparison.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace kx::ZahlText
