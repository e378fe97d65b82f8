#include "base/ZahlText.h"

#include <cmath>

namespace kx::ZahlText {

QString kurz(double wert, const QLocale& locale)
{
    QString text = locale.toString(wert, 'f', 2);
    const QString komma = locale.decimalPoint();
    if (text.contains(komma)) {
        while (text.endsWith(u'0'))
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

Eingabe lesen(const QString& text, const QLocale& locale, Stellen stellen)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {.gueltig = true, .wert = std::nullopt};
    bool ok = false;
    const double wert = stellen == Stellen::ganz ? double(locale.toLongLong(t, &ok)) : locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(wert))
        return {};
    return {.gueltig = true, .wert = wert};
}

QString groesse(qint64 bytes, const QLocale& locale)
{
    if (bytes <= 0)
        return QStringLiteral("0 KB");
    if (bytes < 1024)
        return QStringLiteral("< 1 KB");
    const double kilobytes = double(bytes) / 1024.0;
    // Rounded, the last kilobytes below a megabyte would read "1024 KB".
    if (std::round(kilobytes) < 1024.0)
        return fest(kilobytes, 0, locale) + QStringLiteral(" KB");
    return fest(kilobytes / 1024.0, 1, locale) + QStringLiteral(" MB");
}

} // namespace kx::ZahlText
