#pragma once

#include "base/JsonValue.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

namespace kx {

// Reading the answers of the sync server: the body must be JSON with an
// object or an array at the top. Single values are read leniently, a
// missing key or one of the wrong type taking its default; list entries
// with a value of the wrong kind are left out (fehltOder()).
namespace ServerAntwort {

// The parsed body; throws SyncFehler with the reader's message otherwise.
JsonDocument lesen(const QByteArray& body);

QString text(const JsonValue& objekt, std::string_view key, const QString& fallback = {});
// A text as its UTF-8 bytes, without conversion.
QByteArray utf8(const JsonValue& objekt, std::string_view key);
qint64 zahl(const JsonValue& objekt, std::string_view key, qint64 fallback);
bool wahrheit(const JsonValue& objekt, std::string_view key, bool fallback);

// The elements of an array whose elements are all objects; otherwise none.
std::vector<JsonValue> objekte(const JsonValue& liste);

// Whether the member is missing or of the kind: an entry with a value of
// another kind is not read with a default but left out.
bool fehltOder(const JsonValue& objekt, std::string_view key, JsonValue::Kind kind);

} // namespace ServerAntwort

} // namespace kx
