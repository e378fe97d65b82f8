#include "ui/workspace/AufwandText.h"

#include "base/ZahlText.h"

#include <QLocale>

#include <cmath>

namespace kx::AufwandText {

QString zeigen(double wert)
{
    return ZahlText::kurz(wert);
}

Eingabe lesen(const QString& text)
{
    const QString bereinigt = text.trimmed();
    if (bereinigt.isEmpty())
        return {true, std::nullopt};
    QLocale locale;
    // "1.5" must not read as 15 in German: no group separators.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double wert = locale.toDouble(bereinigt, &ok);
    if (!ok || !std::isfinite(wert))
        return {};
    return {true, wert};
}

} // namespace kx::AufwandText
