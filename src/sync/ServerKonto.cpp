/*
 * Converts the signed-in account to and from its JSON object, with the same eight keys in both
 * directions.
 */
#include "sync/ServerKonto.h"

namespace kx {

bool fromJson(const JsonValue& v, ServerKonto& out)
{
    JsonRecord r(v);
    // The chain stops at the first key that fails, so out may then be partly filled and is usable
    // only after true. A key added here makes older files undecodable.
    return r.isObject() && r.require("url", out.url) && r.require("tenant", out.tenant)
        && r.require("username", out.username) && r.require("token", out.token)
        && r.require("anzeigeName", out.anzeigeName) && r.require("benutzerId", out.benutzerId)
        && r.require("istTenantAdmin", out.istTenantAdmin) && r.require("darfProjekteAnlegen", out.darfProjekteAnlegen);
}

void toJson(JsonWriter& w, const ServerKonto& in)
{
    JsonObjectWriter o(w);
    o.write("url", in.url);
    o.write("tenant", in.tenant);
    o.write("username", in.username);
    o.write("token", in.token);
    o.write("anzeigeName", in.anzeigeName);
    o.write("benutzerId", in.benutzerId);
    o.write("istTenantAdmin", in.istTenantAdmin);
    o.write("darfProjekteAnlegen", in.darfProjekteAnlegen);
}

} // namespace kx
