/*
 * Splits C++ source into code, comments and literals and blanks what is not code, so that a scan
 * for names or brackets is not misled by text in a string. bei() classifies one position;
 * ohneKommentare() and maske() walk the text with it, character by character through code and in
 * one jump over a comment or literal. passend() and Klammern expect the masked result. Blanking
 * keeps the length, so an offset found in a mask also fits the original text and a Zeilen built
 * from it.
 */
#include "selftest/QuellText.h"

#include <algorithm>

namespace kx::QuellText {

namespace {

bool namenszeichen(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// An `ende` that does not occur yields the text's size, which is how an unclosed block comment or
// raw string runs to the end.
qsizetype bis(const QString& t, qsizetype ab, QStringView ende)
{
    const qsizetype at = t.indexOf(ende, ab);
    return at < 0 ? t.size() : at + ende.size();
}

qsizetype literalEnde(const QString& t, qsizetype i, QChar quote)
{
    for (qsizetype j = i + 1; j < t.size(); ++j) {
        if (t[j] == u'\\')
            ++j;
        else if (t[j] == quote)
            return j + 1;
        else if (t[j] == u'\n')
            return j; // unclosed on its line: an apostrophe in a directive, not a literal
    }
    return t.size();
}

// R"delim(, also as u8R, uR, UR or LR.
bool rohAnfang(const QString& t, qsizetype i)
{
    if (i < 1 || t[i - 1] != u'R')
        return false;
    // Steps back over an encoding prefix; what stands before it must not continue a name. For
    // u8R"( the quote is at 3, so `vor` goes from 1 to -1 and the string is raw; in FOOR"x" the O
    // before the R makes it an ordinary one.
    qsizetype vor = i - 2;
    if (vor >= 0 && t[vor] == u'8' && vor >= 1 && t[vor - 1] == u'u')
        vor -= 2;
    else if (vor >= 0 && (t[vor] == u'u' || t[vor] == u'U' || t[vor] == u'L'))
        vor -= 1;
    return vor < 0 || !namenszeichen(t[vor]);
}

qsizetype rohEnde(const QString& t, qsizetype i)
{
    const qsizetype klammer = t.indexOf(u'(', i);
    if (klammer < 0)
        return t.size();
    // Backslashes and quotes mean nothing inside a raw string, only `)delim"` ends it. For
    // R"ab(x)ab" the bracket is at 4, the search for )ab" hits at 6 and the result is 10.
    return bis(t, klammer + 1, QString(u')' + t.mid(i + 1, klammer - i - 1) + u'"'));
}

void leeren(QString& t, qsizetype von, qsizetype bis)
{
    for (qsizetype i = von; i < bis; ++i)
        if (t[i] != u'\n')
            t[i] = u' ';
}

} // namespace

Stueck bei(const QString& t, qsizetype i)
{
    const QChar c = t[i];
    const QChar n = i + 1 < t.size() ? t[i + 1] : QChar();
    if (c == u'/' && n == u'/')
        return {Art::kommentar, std::min(bis(t, i + 2, u"\n"), t.size())};
    if (c == u'/' && n == u'*')
        return {Art::kommentar, bis(t, i + 2, u"*/")};
    if (c == u'"')
        return {Art::literal, rohAnfang(t, i) ? rohEnde(t, i) : literalEnde(t, i, c)};
    if (c == u'\'' && !(i > 0 && t[i - 1].isDigit()))
        return {Art::literal, literalEnde(t, i, c)};
    return {Art::code, i};
}

QString ohneKommentare(const QString& text)
{
    QString r = text;
    for (qsizetype i = 0; i < text.size();) {
        const Stueck s = bei(text, i);
        if (s.art == Art::code) {
            ++i;
            continue;
        }
        if (s.art == Art::kommentar)
            leeren(r, i, s.ende);
        i = s.ende;
    }
    return r;
}

QString maske(const QString& text)
{
    QString r = text;
    for (qsizetype i = 0; i < text.size();) {
        const Stueck s = bei(text, i);
        if (s.art == Art::code) {
            ++i;
            continue;
        }
        if (s.art == Art::kommentar)
            leeren(r, i, s.ende);
        else
            leeren(r, i + 1, std::max(i + 1, s.ende - 1));
        i = s.ende;
    }
    return r;
}

// `auf` must be the position of an opening bracket, as the depth has to rise to 1 there first. In
// "(a[0])" from 0 the depth goes 1, 2, 1, 0 and the result is 5.
qsizetype passend(const QString& maske, qsizetype auf)
{
    int tiefe = 0;
    for (qsizetype i = auf; i < maske.size(); ++i) {
        const QChar c = maske[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++tiefe;
        else if ((c == u')' || c == u']' || c == u'}') && --tiefe == 0)
            return i;
    }
    return -1;
}

Klammern::Klammern(const QString& maske)
    : m_zu(std::size_t(maske.size()), -1)
{
    std::vector<qsizetype> offen;
    for (qsizetype i = 0; i < maske.size(); ++i) {
        const QChar c = maske[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            offen.push_back(i);
        } else if ((c == u')' || c == u']' || c == u'}') && !offen.empty()) {
            // The innermost open bracket is closed first; brackets still on the stack at the end
            // keep their -1.
            m_zu[std::size_t(offen.back())] = i;
            offen.pop_back();
        }
    }
}

qsizetype Klammern::zu(qsizetype auf) const
{
    return auf >= 0 && auf < qsizetype(m_zu.size()) ? m_zu[std::size_t(auf)] : -1;
}

Zeilen::Zeilen(const QString& text)
{
    m_anfaenge.push_back(0);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            m_anfaenge.push_back(i + 1);
}

int Zeilen::von(qsizetype pos) const
{
    return int(std::upper_bound(m_anfaenge.begin(), m_anfaenge.end(), pos) - m_anfaenge.begin());
}

} // namespace kx::QuellText
