#pragma once

#include "base/JsonCoding.h"

#include <QString>

namespace kx {

// The signed-in sync account as a login leaves it behind. Kept in
// server.json; the token is the user's credential towards the server.
struct ServerKonto {
    QString url;       // as passed to the login, not normalised
    QString tenant;
    QString username;
    QString token;
    QString anzeigeName;
    QString benutzerId;
    bool istTenantAdmin = false;
    bool darfProjekteAnlegen = false;

    bool operator==(const ServerKonto&) const = default;
};

// Strict: all eight keys must be there with the right type.
bool fromJson(const JsonValue& v, ServerKonto& out);
void toJson(JsonWriter& w, const ServerKonto& in);

} // namespace kx
