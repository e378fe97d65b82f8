/*
 * Formats figures as text and reads them back through ZahlText, and parses whole numbers with
 * from_chars; unreadable text is reported on stderr under the caller's label before abbrechen().
 */
#include "support/Zahlen.h"

#include "base/ZahlText.h"
#include "support/BenchUmgebung.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace kx::bench {

QByteArray zahl(double wert, int nachkomma)
{
    return ZahlText::datei(wert, nachkomma).toLatin1();
}

double zahlLesen(QByteArrayView text, const char* was)
{
    if (const auto wert = ZahlText::dateiLesen(text))
        return *wert;
    std::fprintf(stderr, "Messwert nicht lesbar (%s): \"%.*s\"\n", was, int(text.size()), text.data());
    abbrechen();
}

int anzahlLesen(QByteArrayView text, const char* was)
{
    int wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    // from_chars stops at the first character that doesn't fit: "12x" yields 12 but leaves ende at
    // the x, so only a fully consumed text counts.
    if (!text.isEmpty() && fehler == std::errc() && ende == text.data() + text.size())
        return wert;
    std::fprintf(stderr, "Anzahl nicht lesbar (%s): \"%.*s\"\n", was, int(text.size()), text.data());
    abbrechen();
}

} // namespace kx::bench
