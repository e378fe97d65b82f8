/*
 * Cuts and counts text at the grapheme boundaries Qt finds, so a letter and its combining accent
 * stay together.
 */
#include "base/Graphemes.h"

#include <QTextBoundaryFinder>

namespace kx::Graphemes {

QStringList split(const QString& text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1 && end > start; end = finder.toNextBoundary()) {
        clusters.append(text.sliced(start, end - start));
        start = end;
    }
    return clusters;
}

qsizetype count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The finder starts at 0 and gives -1 after the last boundary, so empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

QString prefix(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype ende = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype naechste = finder.toNextBoundary();
        if (naechste < 0)
            return text;
        // For "e", a combining accent and "a", the boundaries are 2 and 3: n = 1 keeps two units.
        ende = naechste;
    }
    return text.first(ende);
}

} // namespace kx::Graphemes
