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
    return split(text).size();
}

} // namespace kx::Graphemes
