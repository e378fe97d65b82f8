/*
 * Makes one strict JSON object out of an answer that may carry prose, a code fence and unescaped
 * characters, and words decoding errors in German. objekt() first strips the fence, then walks
 * from the first brace with three pieces of state: nesting depth, inside a string, after a
 * backslash. A straight quote inside a string is judged by istSchliessend(), which looks ahead at
 * what follows it. The Dekodierfehler constructor and the grund() overloads depend on each other:
 * the error stores its finished text once, and the catch-all overload rethrows an exception to
 * learn its type.
 */
#include "ai/RohJSON.h"

#include "ai/AIError.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <utility>

namespace kx {

namespace {

const QString zaun = QStringLiteral("```");

QString pfadText(const QStringList& pfad)
{
    return pfad.join(u'.');
}

// Copies one user-perceived character of a string value, escaping what a
// strict reader refuses inside strings.
void escapedAnhaengen(QString& out, QStringView zeichen)
{
    if (zeichen == u"\n")
        out += QLatin1String("\\n");
    else if (zeichen == u"\r")
        out += QLatin1String("\\r");
    else if (zeichen == u"\r\n") // one character to the text, two line ends to JSON
        out += QLatin1String("\\r\\n");
    else if (zeichen == u"\t")
        out += QLatin1String("\\t");
    else if (zeichen.front().unicode() < 32)
        out += QStringLiteral("\\u%1").arg(zeichen.front().unicode(), 4, 16, QLatin1Char('0'));
    else
        out += zeichen;
}

} // namespace

Dekodierfehler::Dekodierfehler(Art art, QStringList pfad, QString detail)
    : m_art(art)
    , m_pfad(std::move(pfad))
    , m_detail(std::move(detail))
{
    // Runs in the body because grund() reads the members through the accessors, so they must be
    // set first. what() can then be noexcept and hand out a pointer that stays valid as long as
    // the error object lives unchanged.
    m_utf8 = RohJSON::grund(*this).toUtf8();
}

Dekodierfehler Dekodierfehler::falscherTyp(QStringList pfad, QString erwartet)
{
    return Dekodierfehler(Art::falscherTyp, std::move(pfad), std::move(erwartet));
}

Dekodierfehler Dekodierfehler::wertFehlt(QStringList pfad, QString erwartet)
{
    return Dekodierfehler(Art::wertFehlt, std::move(pfad), std::move(erwartet));
}

Dekodierfehler Dekodierfehler::schluesselFehlt(QStringList pfad, QString schluessel)
{
    return Dekodierfehler(Art::schluesselFehlt, std::move(pfad), std::move(schluessel));
}

Dekodierfehler Dekodierfehler::beschaedigt(QStringList pfad, QString beschreibung)
{
    return Dekodierfehler(Art::beschaedigt, std::move(pfad), std::move(beschreibung));
}

namespace RohJSON {

QString ohneZaun(const QString& antwort)
{
    QString s = antwort.trimmed();
    if (!s.startsWith(zaun))
        return s;
    // The whole opening line goes, along with a language tag such as "json". Without a line break
    // nothing is removed here, and objekt() gets past the leftover by starting at the first brace.
    const qsizetype zeilenende = s.indexOf(u'\n');
    if (zeilenende >= 0)
        s.remove(0, zeilenende + 1);
    // Searched from the end, so backticks earlier in the text do not cut it. In an answer that
    // broke off before its closing fence nothing is found and the rest is kept.
    const qsizetype schluss = s.lastIndexOf(zaun);
    if (schluss >= 0)
        s.truncate(schluss);
    return s.trimmed();
}

bool istSchliessend(QStringView text, qsizetype nachQuote)
{
    for (qsizetype i = nachQuote; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t')
            continue;
        return c == u',' || c == u'}' || c == u']' || c == u':';
    }
    // Nothing but blanks up to the end also counts as closing. In `„gut" war` the next character
    // is w, so that quote is text and gets escaped.
    return true;
}

std::optional<QString> objekt(const QString& antwort)
{
    const QString s = ohneZaun(antwort);
    const qsizetype erste = s.indexOf(u'{');
    if (erste < 0)
        return std::nullopt;

    QString out;
    out.reserve(s.size() - erste + 16);
    int tiefe = 0;
    bool imText = false;
    bool escape = false;
    // Steps by grapheme, so that "\r\n" arrives as one piece, the form escapedAnhaengen() has its
    // own case for.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    // Everything before the first brace (greetings, explanations) is dropped.
    qsizetype pos = erste;
    finder.setPosition(pos);
    while (pos < s.size()) {
        const qsizetype next = finder.toNextBoundary();
        const QStringView c = QStringView(s).mid(pos, next - pos);
        if (escape) {
            // The character after a backslash is copied unexamined; otherwise the quote in \"
            // would be tested as a possible end of the string.
            out += c;
            escape = false;
        } else if (imText) {
            if (c == u"\\") {
                out += c;
                escape = true;
            } else if (c == u"\"") {
                if (istSchliessend(s, next)) {
                    out += c;
                    imText = false;
                } else {
                    out += QLatin1String("\\\"");
                }
            } else {
                escapedAnhaengen(out, c);
            }
        } else if (c == u"\"") {
            out += c;
            imText = true;
        } else if (c == u"{") {
            // Only braces outside strings count, so "{" in a text value leaves the depth alone.
            // Square brackets pass through uncounted.
            ++tiefe;
            out += c;
        } else if (c == u"}") {
            --tiefe;
            out += c;
            if (tiefe == 0)
                return out;
        } else {
            out += c;
        }
        pos = next;
    }
    return std::nullopt; // cut off before the object closed
}

bool abgebrochen(const QString& antwort)
{
    const QString s = ohneZaun(antwort);
    // An answer without any brace is not cut off, it simply holds no object; objekt() alone
    // returns nothing in both cases.
    return s.contains(u'{') && !objekt(s);
}

QString grund(const Dekodierfehler& fehler)
{
    const QString pfad = pfadText(fehler.pfad());
    switch (fehler.art()) {
    case Dekodierfehler::Art::falscherTyp:
        // An empty path means the answer itself, not one of its fields, as when dekodiere() finds
        // no object at the root.
        if (pfad.isEmpty())
            return QCoreApplication::translate("RohJSON", "Die Antwort hat den falschen Typ (erwartet: %1).").arg(fehler.detail());
        return QCoreApplication::translate("RohJSON", "Feld „%1“ hat den falschen Typ (erwartet: %2).").arg(pfad, fehler.detail());
    case Dekodierfehler::Art::wertFehlt:
        return QCoreApplication::translate("RohJSON", "Feld „%1“ fehlt (erwartet: %2).").arg(pfad, fehler.detail());
    case Dekodierfehler::Art::schluesselFehlt:
        return QCoreApplication::translate("RohJSON", "Schlüssel „%1“ fehlt unter „%2“.").arg(fehler.detail(), pfad);
    case Dekodierfehler::Art::beschaedigt:
        if (pfad.isEmpty())
            return fehler.detail();
        return QCoreApplication::translate("RohJSON", "Bei „%1“: %2").arg(pfad, fehler.detail());
    }
    return {};
}

QString grund(std::exception_ptr fehler)
{
    try {
        // Rethrowing is the way to reach the type behind an exception_ptr. fehler must hold an
        // exception, as rethrow_exception requires.
        std::rethrow_exception(std::move(fehler));
    } catch (const Dekodierfehler& e) {
        return grund(e);
    } catch (...) {
        return aiFehlerMeldung(std::current_exception());
    }
}

} // namespace RohJSON

} // namespace kx
