// What the sync server offers beside the documents: users, project members,
// the tenant directory, a project's history and restore, status links and
// the feedback that external people left through them.

#include "base/JsonCoding.h"
#include "sync/ServerAntwort.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"

#include <QCoreApplication>

namespace kx {

namespace {

using Kind = JsonValue::Kind;

// The entries of a list answer, each read by lesen(), which drops an entry
// by answering none; an answer that is no list has no entries.
template<class T, class Lesen> ServerClient::Gelesen<T> liste(const QByteArray& body, Lesen lesen)
{
    // Only the text that lesen() cannot parse at all fails the whole list; a single bad entry is
    // merely counted.
    const JsonDocument doc = ServerAntwort::lesen(body);
    ServerClient::Gelesen<T> out;
    for (const JsonValue& e : doc.root().elements()) {
        // An entry that is no object never reaches the reader and counts as unreadable like one
        // the reader refuses. From three entries, one of them a bare number, come two in eintraege
        // and 1 in unlesbar.
        std::optional<T> item = e.isObject() ? lesen(e) : std::nullopt;
        if (item)
            out.eintraege.push_back(std::move(*item));
        else
            ++out.unlesbar;
    }
    return out;
}

// Only the id is mandatory. The role stays empty, so such an entry cannot go to
// mitgliederSchreiben() before a role is set: an empty one is refused there.
std::optional<ServerClient::MitgliedInfo> eintrag(const JsonValue& e)
{
    const auto id = e.member("id").toString();
    if (!id || id->isEmpty())
        return std::nullopt;
    return ServerClient::MitgliedInfo{*id, ServerAntwort::text(e, "username"), ServerAntwort::text(e, "name"), QString()};
}

// The member list goes back to the server whole, so it is read whole or not
// at all: a dropped or defaulted entry would cost that member the access or
// the admin role on the next save.
std::vector<ServerClient::MitgliedInfo> mitgliederStreng(const QByteArray& body)
{
    const JsonDocument doc = ServerAntwort::lesen(body);
    // The number in the message counts from one, as a person would count the list.
    const auto unlesbar = [](qsizetype nummer) {
        return SyncFehler(
            QCoreApplication::translate("ServerClient", "Die Mitgliederliste des Servers ist nicht lesbar (Eintrag %1).")
                .arg(nummer));
    };
    // elements() of an answer that is no list yields nothing, so without this check it would pass
    // as an empty member list, and saving that would replace the real one.
    if (!doc.root().isArray())
        throw SyncFehler(QCoreApplication::translate("ServerClient", "Die Mitgliederliste des Servers ist keine Liste."));
    std::vector<ServerClient::MitgliedInfo> out;
    for (const JsonValue& e : doc.root().elements()) {
        const auto id = e.member("user_id").toString();
        const auto rolle = e.member("rolle").toString();
        // Every earlier entry was either stored or ended the read, so out.size() + 1 is the
        // position of the bad one: with two stored, the message names entry 3.
        if (!e.isObject() || !id || id->isEmpty() || !rolle || rolle->isEmpty())
            throw unlesbar(qsizetype(out.size()) + 1);
        // The two names are not checked: mitgliederSchreiben() sends only id and role back, so a
        // missing name costs nobody anything.
        out.push_back({*id, ServerAntwort::text(e, "username"), ServerAntwort::text(e, "name"), *rolle});
    }
    return out;
}

// A version without its number or its date names nothing to restore.
std::optional<ServerClient::VersionInfo> version(const JsonValue& e)
{
    // Up to the year 9999.
    constexpr double spaetestens = 253402300799.0;
    const auto nummer = e.member("version").toWholeNumber();
    const auto unix = e.member("updated_at").toDouble();
    // The range is tested as a negated "inside", because comparisons with NaN are false: NaN fails
    // this test, while "below 0 or above the end" would let it through. An updated_by may be
    // missing, but not of another kind.
    if (!nummer || *nummer < 1 || !unix || !(*unix >= 0 && *unix <= spaetestens)
        || !ServerAntwort::fehltOder(e, "updated_by", Kind::String))
        return std::nullopt;
    ServerClient::VersionInfo info;
    info.version = *nummer;
    // The server counts from the Unix epoch and Date from its own zero, so the offset comes off:
    // an updated_at equal to unixOffset becomes second 0.
    info.updatedAt = Date::fromSeconds(*unix - double(Date::unixOffset));
    info.updatedBy = ServerAntwort::text(e, "updated_by");
    return info;
}

// Only a missing id drops a report. The other fields are taken as far as they can be read, so a
// report without a usable task id still arrives.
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
    // The optional is handed on as it is, so a report without a figure stays distinct from one
    // that says 0.
    m.restaufwand = e.member("restaufwand").toDouble();
    m.text = ServerAntwort::text(e, "text");
    m.externName = ServerAntwort::text(e, "extern_name");
    return m;
}

} // namespace

// Reads one user strictly in kind but leniently in presence: an optional field may be missing, yet
// one of the wrong kind refuses the whole user. An "aktiv" of 0 instead of false therefore drops
// the entry rather than risk the default, which is true.
std::optional<ServerClient::BenutzerInfo> ServerClient::benutzer(const JsonValue& objekt)
{
    const auto id = objekt.member("id").toString();
    const auto username = objekt.member("username").toString();
    const bool artenPassen = ServerAntwort::fehltOder(objekt, "name", Kind::String)
                             && ServerAntwort::fehltOder(objekt, "ist_tenant_admin", Kind::Bool)
                             && ServerAntwort::fehltOder(objekt, "darf_projekte_anlegen", Kind::Bool)
                             && ServerAntwort::fehltOder(objekt, "aktiv", Kind::Bool);
    if (!id || id->isEmpty() || !username || username->isEmpty() || !artenPassen)
        return std::nullopt;
    // The fallbacks apply to missing fields only. They grant no right the server did not state,
    // while a user without "aktiv" counts as active.
    return BenutzerInfo{*id,
                        ServerAntwort::text(objekt, "username"),
                        ServerAntwort::text(objekt, "name"),
                        ServerAntwort::wahrheit(objekt, "ist_tenant_admin", false),
                        ServerAntwort::wahrheit(objekt, "darf_projekte_anlegen", false),
                        ServerAntwort::wahrheit(objekt, "aktiv", true)};
}

QCoro::Task<ServerClient::Gelesen<ServerClient::BenutzerInfo>> ServerClient::benutzerListe() const
{
    const Antwort antwort = co_await request(pfad(QLatin1String("users")), GET);
    // The count of unreadable users goes along, so the caller can tell a short list from an
    // incomplete one.
    co_return liste<BenutzerInfo>(antwort.body, &ServerClient::benutzer);
}

// The id is taken by value because the coroutine waits for the network: its frame keeps the copy
// after the caller's string may be gone.
QCoro::Task<std::vector<ServerClient::MitgliedInfo>> ServerClient::mitgliederLesen(QString projektId) const
{
    const Antwort antwort = co_await request(pfad(projekte(), projektId, QLatin1String("mitglieder")), GET);
    co_return mitgliederStreng(antwort.body);
}

QCoro::Task<> ServerClient::mitgliederSchreiben(QString projektId, std::vector<std::pair<QString, QString>> mitglieder) const
{
    // The list replaces the server's whole: an entry without user or role
    // would cost that member the access, so none is sent.
    for (std::size_t i = 0; i < mitglieder.size(); ++i)
        if (mitglieder[i].first.isEmpty() || mitglieder[i].second.isEmpty())
            throw SyncFehler(QCoreApplication::translate("ServerClient",
                                                         "Die Mitgliederliste wird nicht gesendet: Eintrag %1 fehlt der "
                                                         "Benutzer oder die Rolle.")
                                 .arg(i + 1));
    // An empty list passes the check above and goes out as an empty array. Only id and role are
    // written, under the same keys that mitgliederStreng() reads.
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
    // Only the readable entries are handed on; unlike benutzerListe(), this does not tell how many
    // were dropped.
    co_return liste<MitgliedInfo>(antwort.body, &eintrag).eintraege;
}

QCoro::Task<ServerClient::Gelesen<ServerClient::VersionInfo>> ServerClient::projektHistorie(QString projektId) const
{
    const Antwort antwort = co_await request(pfad(projekte(), projektId, QLatin1String("historie")), GET);
    // Versions that version() refuses are missing from the entries but counted in unlesbar, so
    // gaps in a history can be told from a short one.
    co_return liste<VersionInfo>(antwort.body, &version);
}

QCoro::Task<qint64> ServerClient::projektWiederherstellen(QString projektId, qint64 version) const
{
    const Antwort antwort = co_await request(
        pfad(projekte(), projektId, QLatin1String("historie"), QString::number(version), QLatin1String("wiederherstellen")),
        POST);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    // The 0 is the fallback for an answer without a usable number. It cannot be mistaken for an
    // entry of projektHistorie(), whose versions start at 1.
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
    // The request path must be built before the local variable pfad below is declared, which hides
    // the function of that name.
    const Antwort antwort = co_await request(pfad(projekte(), projektId, QLatin1String("status-links")), POST, body);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    const QString pfad = ServerAntwort::text(doc.root(), "pfad");
    // Strict mode makes a malformed path invalid, where Qt's default mode would try to repair it.
    const QUrl relativ(pfad, QUrl::StrictMode);
    if (pfad.isEmpty() || !relativ.isValid())
        throw ServerFehler::antwort();
    // The answer's path is resolved against the base by the usual URL rules: with a base path of
    // "/a/", "s/1" becomes "/a/s/1", but "/s/1" replaces the whole path.
    const QUrl url = m_baseURL.resolved(relativ);
    if (!url.isValid())
        throw ServerFehler::antwort();
    co_return url;
}

QCoro::Task<std::vector<ServerClient::ExternMeldung>> ServerClient::externRueckmeldungen() const
{
    const Antwort antwort = co_await request(pfad(QLatin1String("extern-rueckmeldungen")), GET);
    // As with verzeichnis(), the count of unreadable entries ends here.
    co_return liste<ExternMeldung>(antwort.body, &meldung).eintraege;
}

QCoro::Task<> ServerClient::externAbgeholt(QStringList ids) const
{
    // The ids go out as one list in a single request; an empty list is sent as well, so a caller
    // with nothing to report should not call.
    const QByteArray body = koerper([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("ids", std::vector<QString>(ids.begin(), ids.end()));
    });
    co_await request(pfad(QLatin1String("extern-rueckmeldungen"), QLatin1String("abgeholt")), POST, body);
}

} // namespace kx
