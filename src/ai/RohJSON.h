#pragma once

#include "base/JsonCoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <optional>

namespace kx {

// Why an answer could not be decoded, with the coding path of the failing
// value ("todos", "Index 2", "aufgabe").
class Dekodierfehler : public std::exception {
public:
    enum class Art { falscherTyp, wertFehlt, schluesselFehlt, beschaedigt };

    static Dekodierfehler falscherTyp(QStringList pfad, QString erwartet);
    static Dekodierfehler wertFehlt(QStringList pfad, QString erwartet);
    static Dekodierfehler schluesselFehlt(QStringList pfad, QString schluessel);
    // The JSON reader's own description of unreadable text.
    static Dekodierfehler beschaedigt(QStringList pfad, QString beschreibung);

    Art art() const { return m_art; }
    const QStringList& pfad() const { return m_pfad; }
    const QString& detail() const { return m_detail; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Dekodierfehler(Art art, QStringList pfad, QString detail);

    Art m_art;
    QStringList m_pfad;
    QString m_detail; // expected type, missing key or reader's description
    QByteArray m_utf8;
};

// Turns an LLM answer into the text of one JSON object a strict reader
// accepts: prose and code fences around it dropped, raw line breaks and the
// straight quote that closes a German „quotation inside a text repaired.
namespace RohJSON {

// The first complete top-level object, repaired; nothing when the answer
// holds no "{" or the first object is not closed.
std::optional<QString> objekt(const QString& antwort);
// The answer without a surrounding Markdown code fence, trimmed.
QString ohneZaun(const QString& antwort);
// Cut off: the unfenced answer holds a "{" but no complete object.
bool abgebrochen(const QString& antwort);
// Whether the straight quote just before `nachQuote` ends a JSON string:
// only blanks and line breaks up to the end, or up to one of , } ] :
bool istSchliessend(QStringView text, qsizetype nachQuote);

// A German reason for a decoding error.
QString grund(const Dekodierfehler& fehler);
QString grund(std::exception_ptr fehler);

// Reads a record from the UTF-8 bytes of an object with its lenient
// fromJson. Throws Dekodierfehler when the text is no JSON or no object.
template<class T> T dekodiere(QByteArrayView utf8)
{
    QString reason;
    const auto doc = JsonDocument::parse(utf8, &reason);
    if (!doc)
        throw Dekodierfehler::beschaedigt({}, reason);
    T out{};
    if (!fromJson(doc->root(), out))
        throw Dekodierfehler::falscherTyp({}, QStringLiteral("Objekt"));
    return out;
}

} // namespace RohJSON

} // namespace kx
