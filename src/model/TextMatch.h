#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// Decides when two free texts name the same person or say the same title.
// Case and accents never matter, blanks and punctuation inside a name do not
// either, but a name matches only as a whole: no first names alone, no
// initials, no transliteration ("ue" is not "ü").
namespace TextMatch {

// Whether two single names denote the same person. A name without letters
// or digits never equals anything, not even another such name.
bool gleich(const QString& a, const QString& b);

// The single names in a free-text name list ("A / B", "A und B", "A, B").
QStringList namensTeile(const QString& text);

// Whether the name list `text` names `name`; only `text` is split.
bool nennt(const QString& text, const QString& name);

// The name list `text` with every name that equals `alt` (ignoring case)
// replaced by `neu`; separators, blanks and all other names stay as they are.
QString namenErsetzen(const QString& text, const QString& alt, const QString& neu);

// Normal form of a title or search text: folded lower-case words of letters
// and digits, separated by single blanks.
QString words(const QString& text);

// The folded letters and digits of a text and nothing else: the form gleich compares.
QString kern(const QString& text);

// The text without leading and trailing blanks and tabs; line breaks stay,
// so a text can be tested for being blank within its lines.
QString horizontalGetrimmt(const QString& text);

} // namespace TextMatch
} // namespace kx
