#include "model/TextMatch.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include <unicode/uchar.h>

namespace kx::TextMatch {

using namespace Qt::StringLiterals;

namespace {

// Matched literally and in this order; " und " and " sowie " only in lower
// case with exactly one blank on each side.
const QStringList separators{u"/"_s, u","_s, u"&"_s, u";"_s, u"+"_s, u" und "_s, u" sowie "_s};

// Case folding without language rules, accents removed, no transliteration.
QString fold(const QString& text)
{
    const QString decomposed = text.toCaseFolded().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4())
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            bare.append(QChar::fromUcs4(c));
    return bare.toLower().normalized(QString::NormalizationForm_C);
}

// A user-perceived character counts by its first code point.
bool isLetterOrNumber(QStringView cluster)
{
    const UChar32 first = cluster.size() > 1 && cluster[0].isHighSurrogate() && cluster[1].isLowSurrogate()
        ? UChar32(QChar::surrogateToUcs4(cluster[0], cluster[1]))
        : UChar32(cluster[0].unicode());
    return u_hasBinaryProperty(first, UCHAR_ALPHABETIC)
        || u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Keeps the letters and numbers of a folded text, and the plain blank when asked.
QString keepLettersAndNumbers(const QString& folded, bool keepBlanks)
{
    QString kept;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, folded);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(folded).sliced(start, end - start);
        if (isLetterOrNumber(cluster) || (keepBlanks && cluster == u" "))
            kept.append(cluster);
        start = end;
    }
    return kept;
}

// Folded letters and numbers only, in composed form so that canonically
// equivalent texts compare equal.
QString comparisonString(const QString& text)
{
    return keepLettersAndNumbers(fold(text), false).normalized(QString::NormalizationForm_C);
}

} // namespace

bool gleich(const QString& a, const QString& b)
{
    const QString left = comparisonString(a);
    return !left.isEmpty() && left == comparisonString(b);
}

QStringList namensTeile(const QString& text)
{
    QStringList pieces{text};
    for (const QString& separator : separators) {
        QStringList cut;
        for (const QString& piece : pieces)
            cut += piece.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        pieces = std::move(cut);
    }
    // Trimmed only now, so the blanks around " und " may come from either
    // side of an earlier separator.
    QStringList parts;
    for (const QString& piece : pieces)
        if (QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            parts.append(std::move(trimmed));
    return parts;
}

bool nennt(const QString& text, const QString& name)
{
    const QString wanted = comparisonString(name);
    if (wanted.isEmpty())
        return false;
    for (const QString& part : namensTeile(text))
        if (comparisonString(part) == wanted)
            return true;
    return false;
}

QString namenErsetzen(const QString& text, const QString& alt, const QString& neu)
{
    const QString gesucht = alt.trimmed();
    if (gesucht.isEmpty())
        return text;
    QString out;
    QString teil;
    const auto teilAbschliessen = [&] {
        const QString kern = teil.trimmed();
        if (kern.compare(gesucht, Qt::CaseInsensitive) == 0) {
            const qsizetype vorn = teil.indexOf(kern);
            teil.replace(vorn, kern.size(), neu);
        }
        out += teil;
        teil.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const auto separator = std::find_if(separators.begin(), separators.end(),
                                            [&](const QString& s) { return QStringView(text).sliced(i).startsWith(s); });
        if (separator == separators.end()) {
            teil += text[i++];
            continue;
        }
        teilAbschliessen();
        out += *separator;
        i += separator->size();
    }
    teilAbschliessen();
    return out;
}

QString words(const QString& text)
{
    return keepLettersAndNumbers(fold(text), true).split(u' ', Qt::SkipEmptyParts).join(u' ');
}

QString kern(const QString& text)
{
    return comparisonString(text);
}

QString horizontalGetrimmt(const QString& text)
{
    const auto horizontal = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && horizontal(text[begin]))
        ++begin;
    while (end > begin && horizontal(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace kx::TextMatch
