/*
 * Runs two tests over the beginning of a text, and the first match decides. A pattern looks for a
 * keyword followed by a colon or equals sign; after that the words between whitespace are checked
 * for length, digit and special sign. Both work on the same prefix cut by anfang.
 */
#include "ai/Geheimnisverdacht.h"

#include "base/Graphemes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kx::Geheimnisverdacht {

namespace {

constexpr qsizetype maxZeichen = 20000;

// The first maxZeichen user-perceived characters.
QString anfang(const QString& text)
{
    if (text.size() <= maxZeichen)
        return text; // fewer code units than the limit: fewer characters too
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype zeichen = 0;
    qsizetype pos = 0;
    // The position is checked before each step, so the finder is not asked beyond the end, where
    // it would return -1.
    while (zeichen < maxZeichen && pos < text.size()) {
        pos = finder.toNextBoundary();
        ++zeichen;
    }
    return text.left(pos);
}

bool sonderzeichen(QChar c)
{
    return QStringView(u"!@#$%^&*_-+=").contains(c);
}

// "Sommer2024!!" has exactly 12 characters, a digit and a special sign and is reported;
// "Sommer2024!" with 11 is not.
bool verdaechtigesWort(QStringView wort)
{
    if (Graphemes::count(wort.toString()) < 12)
        return false;
    if (wort.startsWith(u"http") || wort.contains(u'/'))
        return false; // addresses and paths
    bool ziffer = false;
    bool sonder = false;
    for (const QChar c : wort) {
        ziffer = ziffer || c.isDigit();
        sonder = sonder || sonderzeichen(c);
    }
    return ziffer && sonder;
}

} // namespace

bool imText(const QString& text)
{
    // Written in lower case, which is why the prefix is lowered before matching. There is no word
    // boundary, so "Zugangspasswort:" matches as well, and spaces may stand before the sign.
    static const QRegularExpression schluesselwort(
        QStringLiteral("(passwort|password|pass|pwd|secret|token|api[-_ ]?key)\\s*[:=]"));
    const QString prefix = anfang(text);
    if (schluesselwort.match(prefix.toLower()).hasMatch())
        return true;
    static const QRegularExpression leerraum(QStringLiteral("\\s+"));
    for (const QStringView wort : QStringView(prefix).split(leerraum, Qt::SkipEmptyParts))
        if (verdaechtigesWort(wort))
            return true;
    return false;
}

} // namespace kx::Geheimnisverdacht
