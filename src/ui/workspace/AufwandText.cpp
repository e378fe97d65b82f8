#include "ui/workspace/AufwandText.h"

#include <QLocale>

#include <cmath>

namespace kx::AufwandText {

QString zeigen(double wert)
{
    const QLocale locale;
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
