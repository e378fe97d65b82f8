#pragma once

#include "base/JsonValue.h"

#include <QString>

#include <optional>

namespace kx {

// The protocol contract between this client and the sync server: the
// client's protocol number, announced with every request, and the check of
// the server's health answer before a login.
namespace SyncVertrag {

inline constexpr qint64 clientProtokoll = 1;

// The finding of a contract check. The numbers a case does not carry stay 0,
// so two findings are equal exactly when case and payload are.
struct Befund {
    enum class Fall { serverZuAlt, clientZuAlt, passt };

    Fall fall = Fall::passt;
    qint64 server = 0;    // serverZuAlt
    qint64 minClient = 0; // clientZuAlt
    qint64 client = 0;    // serverZuAlt, clientZuAlt

    static Befund serverZuAlt(qint64 server, qint64 client) { return {Fall::serverZuAlt, server, 0, client}; }
    static Befund clientZuAlt(qint64 minClient, qint64 client) { return {Fall::clientZuAlt, 0, minClient, client}; }
    static Befund passt() { return {}; }

    // The German advice for the user; none when client and server fit.
    std::optional<QString> hinweis() const;

    bool operator==(const Befund&) const = default;
};

// The contract rule: the server's verdict wins when both sides are too old.
Befund befund(qint64 server, qint64 minClient, qint64 client);

// Reads "protokoll" and "min_client" of a health answer, each 1 when missing
// or not a whole number, and applies the rule. Anything but an object reads
// as an empty object.
Befund ausAntwort(const JsonValue& antwort, qint64 client);

} // namespace SyncVertrag

} // namespace kx
