/*
 * Parses the body of an answer and takes typed values out of it. lesen() comes first and throws on
 * a body it cannot use; text(), zahl() and wahrheit() then read members of that document and fall
 * back to the caller's default, utf8() to empty bytes.
 */
#include "sync/ServerAntwort.h"

#include "sync/ServerFehler.h"

#include <QCoreApplication>

namespace kx::ServerAntwort {

JsonDocument lesen(const QByteArray& body)
{
    QString grund;
    auto doc = JsonDocument::parse(body, &grund);
    if (!doc)
        throw SyncFehler(grund);
    const JsonValue root = doc->root();
    // A bare text or number is valid JSON too, but has no members or elements to read.
    if (!root.isObject() && !root.isArray())
        throw SyncFehler(QCoreApplication::translate("ServerAntwort", "Die Antwort ist weder ein JSON-Objekt noch eine Liste."));
    return std::move(*doc);
}

QString text(const JsonValue& objekt, std::string_view key, const QString& fallback)
{
    return objekt.member(key).toString().value_or(fallback);
}

QByteArray utf8(const JsonValue& objekt, std::string_view key)
{
    // The texts are documents of their own, parsed next: with room for the parser, without a second copy.
    const auto text = objekt.member(key).toStringView();
    return text ? jsonTextToParse(*text) : QByteArray();
}

qint64 zahl(const JsonValue& objekt, std::string_view key, qint64 fallback)
{
    return objekt.member(key).toWholeNumber().value_or(fallback);
}

bool wahrheit(const JsonValue& objekt, std::string_view key, bool fallback)
{
    return objekt.member(key).toBool().value_or(fallback);
}

// One element of another kind empties the whole result: a list of two objects and a 3 gives no
// entries, not two.
std::vector<JsonValue> objekte(const JsonValue& liste)
{
    std::vector<JsonValue> elemente = liste.elements().toVector();
    for (const JsonValue& e : elemente)
        if (!e.isObject())
            return {};
    return elemente;
}

bool fehltOder(const JsonValue& objekt, std::string_view key, JsonValue::Kind kind)
{
    // False means the member is there with another kind.
    const JsonValue wert = objekt.member(key);
    return wert.isMissing() || wert.kind() == kind;
}

} // namespace kx::ServerAntwort
