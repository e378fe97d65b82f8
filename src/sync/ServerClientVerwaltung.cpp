// What the sync server offers beside the documents: users, project members,
// the tenant directory, a project's history and restore, status links and
// the feedback that external people left through them.

#include "base/JsonCoding.h"
#include "sync/ServerAntwort.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"

namespace kx {

namespace {

// The entries of a list answer, each read by lesen(), which drops an entry by answering none.
template<class T, class Lesen> std::vector<T> liste(const QByteArray& body, Lesen lesen)
{
    const JsonDocument doc = ServerAntwort::lesen(body);
    std::vector<T> out;
    for (const JsonValue& e : ServerAntwort::objekte(doc.root()))
        if (std::optional<T> item = lesen(e))
            out.push_back(std::move(*item));
    return out;
}

std::optional<ServerClient::MitgliedInfo> mitglied(const JsonValue& e, std::string_view idKey, bool mitRolle)
{
    const auto id = e.member(idKey).toString();
    if (!id)
        return std::nullopt;
    return ServerClient::MitgliedInfo{*id, ServerAntwort::text(e, "username"), ServerAntwort::text(e, "name"),
                                      mitRolle ? ServerAntwort::text(e, "rolle", QLatin1String("projekt_user")) : QString()};
}

std::optional<ServerClient::VersionInfo> version(const JsonValue& e)
{
    ServerClient::VersionInfo info;
    info.version = ServerAntwort::zahl(e, "version", 0);
    if (const auto unix = e.member("updated_at").toDouble())
        info.updatedAt = Date::fromSeconds(*unix - double(Date::unixOffset));
    info.updatedBy = ServerAntwort::text(e, "updated_by");
    return info;
}

std::optional<ServerClient::ExternMeldung> meldung(const JsonValue& e)
{
    const auto id = e.member("id").toString();
    if (!id)
        return std::nullopt;
    ServerClient::ExternMeldung m;
    m.id = *id;
    m.projektId = ServerAntwort::text(e, "projekt_id");
    // The records' UUID form only: braces or other wrappings name no task.
    m.aufgabeId = JsonCodec<QUuid>::read(e.member("aufgabe_id"));
    m.status = ServerAntwort::text(e, "status");
    m.restaufwand = e.member("restaufwand").toDouble();
    m.text = ServerAntwort::text(e, "text");
    m.externName = ServerAntwort::text(e, "extern_name");
    return m;
}

} // namespace

std::optional<ServerClient::BenutzerInfo> ServerClient::benutzer(const JsonValue& objekt)
{
    const auto id = objekt.member("id").toString();
    if (!id)
        return std::nullopt;
    return BenutzerInfo{*id,
                        ServerAntwort::text(objekt, "username"),
                        ServerAntwort::text(objekt, "name"),
                        ServerAntwort::wahrheit(objekt, "ist_tenant_admin", false),
                        ServerAntwort::wahrheit(objekt, "darf_projekte_anlegen", false),
                        ServerAntwort::wahrheit(objekt, "aktiv", true)};
}

QCoro::Task<std::vector<ServerClient::BenutzerInfo>> ServerClient::benutzerListe() const
{
    const Antwort antwort = co_await request(pfad(QLatin1String("users")), GET);
    co_return liste<BenutzerInfo>(antwort.body, &ServerClient::benutzer);
}

QCoro::Task<std::vector<ServerClient::MitgliedInfo>> ServerClient::mitgliederLesen(QString projektId) const
{
    const Antwort antwort = co_await request(pfad(projekte(), projektId, QLatin1String("mitglieder")), GET);
    co_return liste<MitgliedInfo>(antwort.body, [](const JsonValue& e) { return mitglied(e, "user_id", true); });
}

QCoro::Task<> ServerClient::mitgliederSchreiben(QString projektId, std::vector<std::pair<QString, QString>> mitglieder) const
{
    const QByteArray body = koerper([&](JsonWriter& w) {
        w.beginArray();
        for (const auto& [userId, rolle] : mitglieder) {
            JsonObjectWriter o(w);
            o.write("user_id", userId);
            o.write("rolle", rolle);
        }
        w.endArray();
    });
    co_await request(pfad(projekte(), projektId, QLatin1String("mitglieder")), PUT, body);
}

QCoro::Task<std::vector<ServerClient::MitgliedInfo>> ServerClient::verzeichnis() const
{
    const Antwort antwort = co_await request(pfad(QLatin1String("verzeichnis")), GET);
    co_return liste<MitgliedInfo>(antwort.body, [](const JsonValue& e) { return mitglied(e, "id", false); });
}

QCoro::Task<std::vector<ServerClient::VersionInfo>> ServerClient::projektHistorie(QString projektId) const
{
    const Antwort antwort = co_await request(pfad(projekte(), projektId, QLatin1String("historie")), GET);
    co_return liste<VersionInfo>(antwort.body, &version);
}

QCoro::Task<qint64> ServerClient::projektWiederherstellen(QString projektId, qint64 version) const
{
    const Antwort antwort = co_await request(
        pfad(projekte(), projektId, QLatin1String("historie"), QString::number(version), QLatin1String("wiederherstellen")),
        POST);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    co_return ServerAntwort::zahl(doc.root(), "version", 0);
}

QCoro::Task<QUrl> ServerClient::statusLinkAnlegen(QString projektId, QUuid aufgabeId, QString titel, QString externName) const
{
    const QByteArray body = koerper([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("aufgabe_id", aufgabeId);
        o.write("titel", titel);
        o.write("extern_name", externName);
    });
    const Antwort antwort = co_await request(pfad(projekte(), projektId, QLatin1String("status-links")), POST, body);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    const QString pfad = ServerAntwort::text(doc.root(), "pfad");
    const QUrl relativ(pfad, QUrl::StrictMode);
    if (pfad.isEmpty() || !relativ.isValid())
        throw ServerFehler::antwort();
    const QUrl url = m_baseURL.resolved(relativ);
    if (!url.isValid())
        throw ServerFehler::antwort();
    co_return url;
}

QCoro::Task<std::vector<ServerClient::ExternMeldung>> ServerClient::externRueckmeldungen() const
{
    const Antwort antwort = co_await request(pfad(QLatin1String("extern-rueckmeldungen")), GET);
    co_return liste<ExternMeldung>(antwort.body, &meldung);
}

QCoro::Task<> ServerClient::externAbgeholt(QStringList ids) const
{
    const QByteArray body = koerper([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("ids", std::vector<QString>(ids.begin(), ids.end()));
    });
    co_await request(pfad(QLatin1String("extern-rueckmeldungen"), QLatin1String("abgeholt")), POST, body);
}

} // namespace kx
