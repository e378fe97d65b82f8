/*
 * Writes numbers in a locale's notation, shortened or with fixed decimals and no grouping.
 */
#include "ui/kit/ZahlText.h"

namespace kx::ZahlText {

QString kurz(double wert, const QLocale& locale)
{
    QString text = locale.toString(wert, 'f', 2);
    const QString komma = locale.decimalPoint();
    if (text.contains(komma)) {
        // Zeros go only after a separator, which stops the loop: "100,00" becomes "100," and then
        // "100".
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

} // namespace kx::ZahlText
