// The versioned documents of the sync server: people pool, drafts, projects
// and sessions. A document travels as one JSON string under "json"; the
// bodies that carry a document are written and read on the thread pool,
// since a large project takes long enough to be felt on the UI thread.

#include "sync/ImHintergrund.h"
#include "sync/ServerAntwort.h"
#include "sync/ServerClient.h"

namespace kx {

namespace {

// A text handed over as it is.
ServerClient::Text fertig(QByteArray json)
{
    // The closure owns the bytes, so it can run on the pool after the caller has let go of them.
    // Returning json copies it, but a QByteArray copy only shares the data.
    return [json = std::move(json)] { return json; };
}

} // namespace

// Unwraps the outer answer only: the document under "json" stays unparsed text for the caller to
// decode. A missing version reads as 0 and a missing text as empty bytes, neither of which throws
// here.
ServerClient::DokumentStand ServerClient::dokumentStand(const QByteArray& body)
{
    const JsonDocument doc = ServerAntwort::lesen(body);
    return DokumentStand{ServerAntwort::zahl(doc.root(), "version", 0), ServerAntwort::utf8(doc.root(), "json")};
}

ServerClient::ProjektStand ServerClient::projektStand(const QByteArray& body)
{
    const JsonDocument doc = ServerAntwort::lesen(body);
    const JsonValue root = doc.root();
    // The default role comes from the struct's own initializer, so it is set in one place.
    return ProjektStand{ServerAntwort::zahl(root, "version", 0), ServerAntwort::utf8(root, "json"),
                        ServerAntwort::text(root, "rolle", ProjektStand{}.rolle)};
}

QCoro::Task<ServerClient::DokumentStand> ServerClient::dokumentLesen(Pfad pfad) const
{
    // Named, not a temporary inside the awaited call.
    auto wieGelesen = [](const DokumentStand& stand) { return stand; };
    co_return co_await gelesen<DokumentStand>(std::move(pfad), std::move(wieGelesen));
}

// Replaces a document in three steps: a pool job makes the text and wraps it, request() sends it,
// and the new version is read from the answer. The version passed in is the one the caller's edit
// is based on; it goes out as If-Match, and a 409 leaves through request() as a conflict error, so
// the lines after it run only for a 2xx answer.
QCoro::Task<qint64> ServerClient::dokumentSchreiben(Pfad pfad, Text text, qint64 version) const
{
    auto geschrieben = imHintergrund([text = std::move(text)] {
        const QByteArray json = text();
        return koerper([&](JsonWriter& w) {
            JsonObjectWriter o(w);
            w.key("json");
            // Written as a JSON string, not as a nested object: the document {"a":1} becomes
            // {"json":"{\"a\":1}"}. dokumentStand() and projektStand() expect this form when
            // reading.
            w.string(std::string_view(json.constData(), std::size_t(json.size())));
        });
    });
    QByteArray body = (co_await geschrieben).nehmen();
    const Antwort antwort = co_await request(std::move(pfad), PUT, std::move(body), version);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    // An answer without a usable version counts as one step up: a write based on 7 then returns 8.
    co_return ServerAntwort::zahl(doc.root(), "version", version + 1);
}

// Creating differs from writing in that the id travels in the body while the path names only the
// collection, and no If-Match is sent, as there is no earlier version to compare with.
QCoro::Task<qint64> ServerClient::dokumentAnlegen(Pfad pfad, QString id, Text text) const
{
    auto geschrieben = imHintergrund([id = std::move(id), text = std::move(text)] {
        const QByteArray json = text();
        return koerper([&](JsonWriter& w) {
            JsonObjectWriter o(w);
            o.write("id", id);
            w.key("json");
            w.string(std::string_view(json.constData(), std::size_t(json.size())));
        });
    });
    QByteArray body = (co_await geschrieben).nehmen();
    const Antwort antwort = co_await request(std::move(pfad), POST, std::move(body));
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    // Without a version in the answer, the new document is taken to be at version 1.
    co_return ServerAntwort::zahl(doc.root(), "version", 1);
}

QCoro::Task<ServerClient::DokumentStand> ServerClient::personenLesen() const
{
    co_return co_await dokumentLesen(pfad(QLatin1String("personen")));
}

QCoro::Task<qint64> ServerClient::personenSchreiben(QByteArray json, qint64 version) const
{
    co_return co_await dokumentSchreiben(pfad(QLatin1String("personen")), fertig(std::move(json)), version);
}

QCoro::Task<ServerClient::DokumentStand> ServerClient::benutzerDocLesen() const
{
    co_return co_await dokumentLesen(pfad(QLatin1String("benutzer-doc")));
}

QCoro::Task<qint64> ServerClient::benutzerDocSchreiben(QByteArray json, qint64 version) const
{
    co_return co_await dokumentSchreiben(pfad(QLatin1String("benutzer-doc")), fertig(std::move(json)), version);
}

QCoro::Task<std::vector<ServerClient::ProjektInfo>> ServerClient::projekteListe() const
{
    const Antwort antwort = co_await request(pfad(projekte()), GET);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    std::vector<ProjektInfo> infos;
    // objekte() gives nothing if one element is no object, so such an answer ends as an empty
    // list, not as an error. An object without a text "doc_id" costs only its own entry; the other
    // fields take defaults.
    for (const JsonValue& e : ServerAntwort::objekte(doc.root())) {
        const auto id = e.member("doc_id").toString();
        if (!id)
            continue;
        infos.push_back({*id, ServerAntwort::text(e, "name"), ServerAntwort::zahl(e, "version", 0),
                         ServerAntwort::text(e, "rolle", ProjektInfo{}.rolle)});
    }
    co_return infos;
}

QCoro::Task<ServerClient::ProjektStand> ServerClient::projektLesen(QString id) const
{
    auto wieGelesen = [](const ProjektStand& stand) { return stand; };
    // The second argument selects the template overload in the header, which goes through
    // gelesen(); this is not a call to itself.
    co_return co_await projektLesen(std::move(id), std::move(wieGelesen));
}

QCoro::Task<qint64> ServerClient::projektAnlegen(QString id, QByteArray json) const
{
    // fertig() turns the bytes into a Text and so selects the other overload. Passing json on as
    // it is would make this function call itself without end. The same holds for the three other
    // wrappers that take a QByteArray.
    co_return co_await projektAnlegen(std::move(id), fertig(std::move(json)));
}

QCoro::Task<qint64> ServerClient::projektSchreiben(QString id, QByteArray json, qint64 version) const
{
    co_return co_await projektSchreiben(std::move(id), fertig(std::move(json)), version);
}

QCoro::Task<qint64> ServerClient::projektAnlegen(QString id, Text text) const
{
    co_return co_await dokumentAnlegen(pfad(projekte()), std::move(id), std::move(text));
}

QCoro::Task<qint64> ServerClient::projektSchreiben(QString id, Text text, qint64 version) const
{
    // The id is a path component of its own: "a/b" is sent as a%2Fb. An empty id is refused by
    // request(), which is reached only after the pool job has made the body.
    co_return co_await dokumentSchreiben(pfad(projekte(), id), std::move(text), version);
}

QCoro::Task<std::vector<ServerClient::SessionInfo>> ServerClient::sessionsListe() const
{
    const Antwort antwort = co_await request(pfad(sessions()), GET);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    std::vector<SessionInfo> infos;
    for (const JsonValue& e : ServerAntwort::objekte(doc.root())) {
        // As with the projects, an entry without a text id is dropped, since nothing could be read
        // or written by it.
        if (const auto id = e.member("doc_id").toString())
            infos.push_back({*id, ServerAntwort::zahl(e, "version", 0)});
    }
    co_return infos;
}

QCoro::Task<ServerClient::DokumentStand> ServerClient::sessionLesen(QString id) const
{
    // Sessions carry no role, so the plain document reader is enough here, whereas projects need
    // gelesen() with ProjektStand.
    co_return co_await dokumentLesen(pfad(sessions(), id));
}

QCoro::Task<qint64> ServerClient::sessionAnlegen(QString id, QByteArray json) const
{
    co_return co_await sessionAnlegen(std::move(id), fertig(std::move(json)));
}

QCoro::Task<qint64> ServerClient::sessionSchreiben(QString id, QByteArray json, qint64 version) const
{
    co_return co_await sessionSchreiben(std::move(id), fertig(std::move(json)), version);
}

QCoro::Task<qint64> ServerClient::sessionAnlegen(QString id, Text text) const
{
    co_return co_await dokumentAnlegen(pfad(sessions()), std::move(id), std::move(text));
}

QCoro::Task<qint64> ServerClient::sessionSchreiben(QString id, Text text, qint64 version) const
{
    // The caller must keep the returned version for its next write, as this object remembers none.
    co_return co_await dokumentSchreiben(pfad(sessions(), id), std::move(text), version);
}

} // namespace kx
