/*
 * Hands a PDF's bytes to a function loaded from a separate module and passes on the text it fills
 * in.
 */
#include "documents/PdfText.h"

#include "base/Zusatzmodul.h"

#include <limits>

namespace kx::PdfText {

std::optional<QString> text(const QByteArray& pdf, QString* fehler)
{
    // The module takes the length as int, so a larger size would not survive the cast below.
    if (pdf.isEmpty() || pdf.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    const auto lesen = reinterpret_cast<Lesen>(Zusatzmodul::funktion(QLatin1String(modulDatei), eintrag, fehler));
    if (!lesen)
        return std::nullopt;
    QString text;
    if (!lesen(pdf.constData(), int(pdf.size()), &text) || text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace kx::PdfText
