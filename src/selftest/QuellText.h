#pragma once

#include <QString>

#include <vector>

namespace kx::QuellText {

// What starts at a position of C++ source text.
enum class Art { code, kommentar, literal };

struct Stueck {
    Art art = Art::code;
    qsizetype ende = 0; // just past the comment or literal; the position itself for code
};

// A line or block comment, a string, character or raw string literal (a
// backslash escapes the next character; a quote after a digit separates
// digits), or code. An unclosed one runs to the end of the text.
Stueck bei(const QString& text, qsizetype i);

// The text with comments blanked (line feeds kept), literals as they stand.
QString ohneKommentare(const QString& text);
// The text with comments and the insides of literals blanked, so brackets
// and names left are code. Same length and lines as the text.
QString maske(const QString& text);

// The bracket closing the one at `auf` ("(", "[" or "{") in a masked text,
// counting the three kinds alike; -1 when they do not balance.
qsizetype passend(const QString& maske, qsizetype auf);

// The closing bracket of every opening one of a masked text, found in one
// pass: asking passend() at every bracket of a text left open would read to
// its end each time.
class Klammern {
public:
    explicit Klammern(const QString& maske);
    // As passend(): -1 when the bracket at `auf` is not closed or is none.
    qsizetype zu(qsizetype auf) const;

private:
    std::vector<qsizetype> m_zu;
};

// Line numbers (from 1) of positions in one text.
class Zeilen {
public:
    explicit Zeilen(const QString& text);
    int von(qsizetype pos) const;

private:
    std::vector<qsizetype> m_anfaenge;
};

} // namespace kx::QuellText
