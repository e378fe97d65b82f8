#include "ui/workspace/AufwandText.h"

#include "base/ZahlText.h"

#include <QLocale>

namespace kx::AufwandText {

QString zeigen(double wert)
{
    return ZahlText::kurz(wert);
}

Eingabe lesen(const QString& text)
{
    QLocale locale;
    // "1.5" must not read as 15 in German: no group separators.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return ZahlText::lesen(text, locale);
}

} // namespace kx::AufwandText
