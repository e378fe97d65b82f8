#pragma once

#include "base/Date.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"
#include "sync/ImHintergrund.h"
#include "sync/ServerKonto.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kx {

// The one HTTP client of the sync server: a small value made fresh for each
// task from the signed-in account. Every operation goes through
// request(), which fixes the headers, the time-out, the body and the mapping
// of answers to ServerFehler. Operations throw SyncFehler (ServerFehler for
// the protocol's own errors); the client must outlive the awaited call.
class ServerClient {
public:
    // A request path as its components. A component is sent as one
    // percent-encoded path segment, so an id with "/" cannot reach another
    // endpoint; request() refuses "", "." and "..".
    using Pfad = QStringList;

    // A path from its components. (Coroutine bodies build paths through
    // this: g++ 12 miscompiles braced lists inside coroutines.)
    template<class... Teile> static Pfad pfad(const Teile&... teile)
    {
        Pfad p;
        (p.append(QString(teile)), ...);
        return p;
    }

    struct Antwort {
        QByteArray body;
        int status = 0;
    };

    // Documents (people pool, drafts, projects, sessions). A document
    // travels as its JSON text, held here as UTF-8 bytes so that large
    // documents are not converted back and forth.
    struct DokumentStand {
        qint64 version = 0;
        QByteArray json;
    };
    struct ProjektStand {
        qint64 version = 0;
        QByteArray json;
        QString rolle = QStringLiteral("projekt_user");
    };
    struct ProjektInfo {
        QString id;
        QString name;
        qint64 version = 0;
        QString rolle = QStringLiteral("projekt_user");
        bool operator==(const ProjektInfo&) const = default;
    };
    struct SessionInfo {
        QString id;
        qint64 version = 0;
        bool operator==(const SessionInfo&) const = default;
    };

    // Administration, history and feedback.
    struct BenutzerInfo {
        QString id;
        QString username;
        QString name;
        bool istTenantAdmin = false;
        bool darfProjekteAnlegen = false;
        bool aktiv = true;
        bool operator==(const BenutzerInfo&) const = default;
    };
    struct MitgliedInfo {
        QString id;
        QString username;
        QString name;
        QString rolle;
        bool operator==(const MitgliedInfo&) const = default;
    };
    struct VersionInfo {
        qint64 version = 0;
        Date updatedAt = Date::fromSeconds(-double(Date::unixOffset)); // 1970-01-01 00:00 UTC
        QString updatedBy;
        bool operator==(const VersionInfo&) const = default;
    };
    struct ExternMeldung {
        QString id;
        QString projektId;
        std::optional<QUuid> aufgabeId;
        QString status;
        std::optional<double> restaufwand;
        QString text;
        QString externName;
        bool operator==(const ExternMeldung&) const = default;
    };

    // The entries of a list answer that could be read, and how many could not.
    template<class T> struct Gelesen {
        std::vector<T> eintraege;
        int unlesbar = 0;
    };

    // Trims blanks and tabs, puts "http://" in front when there is no
    // scheme; none when no usable address results.
    static std::optional<ServerClient> erstellen(const QString& url, const std::optional<QString>& token = std::nullopt);

    const QUrl& baseURL() const { return m_baseURL; }
    const std::optional<QString>& token() const { return m_token; }

    // The address of a path below the base address, each component one segment.
    QUrl adresse(const Pfad& pfad) const;

    // Sends one request. body is compact JSON text (an object or an array).
    // Returns the body and status of a 2xx answer; throws ServerFehler for
    // 409 and every other status, TransportFehler when no answer came.
    QCoro::Task<Antwort> request(Pfad pfad, QString methode, std::optional<QByteArray> body = std::nullopt,
                                 std::optional<qint64> ifMatch = std::nullopt) const;
    // The same with a path text whose slashes separate the components.
    QCoro::Task<Antwort> request(QString pfad, QString methode, std::optional<QByteArray> body = std::nullopt,
                                 std::optional<qint64> ifMatch = std::nullopt) const;

    // The longest a request may take from sending to the last byte of the
    // answer, beside the time-out for a silent server; none: the default.
    static void setGesamtlimit(std::optional<qint64> ms);
    // The largest answer in bytes; a larger one ends as a transport error
    // before it is read whole. None: the default.
    static void setAntwortGrenze(std::optional<qint64> bytes);

    // Health check, then login. Keeps no copy of the password.
    static QCoro::Task<ServerKonto> login(QString url, QString tenant, QString username, QString password);

    // A document's text, made on the pool by the job that makes the request
    // body: a large document is encoded and wrapped in one go.
    using Text = std::function<QByteArray()>;

    QCoro::Task<DokumentStand> personenLesen() const;
    QCoro::Task<qint64> personenSchreiben(QByteArray json, qint64 version) const;
    QCoro::Task<DokumentStand> benutzerDocLesen() const;
    QCoro::Task<qint64> benutzerDocSchreiben(QByteArray json, qint64 version) const;
    QCoro::Task<std::vector<ProjektInfo>> projekteListe() const;
    QCoro::Task<ProjektStand> projektLesen(QString id) const;
    QCoro::Task<qint64> projektAnlegen(QString id, QByteArray json) const;
    QCoro::Task<qint64> projektSchreiben(QString id, QByteArray json, qint64 version) const;
    QCoro::Task<qint64> projektAnlegen(QString id, Text text) const;
    QCoro::Task<qint64> projektSchreiben(QString id, Text text, qint64 version) const;
    QCoro::Task<std::vector<SessionInfo>> sessionsListe() const;
    QCoro::Task<DokumentStand> sessionLesen(QString id) const;
    QCoro::Task<qint64> sessionAnlegen(QString id, QByteArray json) const;
    QCoro::Task<qint64> sessionSchreiben(QString id, QByteArray json, qint64 version) const;
    QCoro::Task<qint64> sessionAnlegen(QString id, Text text) const;
    QCoro::Task<qint64> sessionSchreiben(QString id, Text text, qint64 version) const;

    // Reads a project or session and hands its state to `lesen` on the pool,
    // in the job that reads the answer, so that a large document is decoded
    // without a second trip through the event loop. What lesen throws
    // propagates; lesen must own what it reads.
    template<class F> QCoro::Task<std::invoke_result_t<F&, const ProjektStand&>> projektLesen(QString id, F lesen) const
    {
        co_return co_await gelesen<ProjektStand>(pfad(projekte(), std::move(id)), std::move(lesen));
    }
    template<class F> QCoro::Task<std::invoke_result_t<F&, const DokumentStand&>> sessionLesen(QString id, F lesen) const
    {
        co_return co_await gelesen<DokumentStand>(pfad(sessions(), std::move(id)), std::move(lesen));
    }

    // The state in the answer to a read; throws SyncFehler when it is no JSON.
    static ProjektStand projektStand(const QByteArray& body);
    static DokumentStand dokumentStand(const QByteArray& body);

    QCoro::Task<Gelesen<BenutzerInfo>> benutzerListe() const;
    QCoro::Task<std::vector<MitgliedInfo>> mitgliederLesen(QString projektId) const;
    QCoro::Task<> mitgliederSchreiben(QString projektId, std::vector<std::pair<QString, QString>> mitglieder) const;
    QCoro::Task<std::vector<MitgliedInfo>> verzeichnis() const;
    QCoro::Task<Gelesen<VersionInfo>> projektHistorie(QString projektId) const;
    QCoro::Task<qint64> projektWiederherstellen(QString projektId, qint64 version) const;
    QCoro::Task<QUrl> statusLinkAnlegen(QString projektId, QUuid aufgabeId, QString titel, QString externName) const;
    QCoro::Task<std::vector<ExternMeldung>> externRueckmeldungen() const;
    QCoro::Task<> externAbgeholt(QStringList ids) const;

    // One user object of an answer; none without a text "id" and "username"
    // or with a value of the wrong kind.
    static std::optional<BenutzerInfo> benutzer(const JsonValue& objekt);

    // Compact JSON text of what write() puts into the writer; throws the
    // writer's failure (a non-finite number) so nothing is sent.
    template<class F> static QByteArray koerper(F&& write)
    {
        JsonWriter w;
        write(w);
        return koerperAus(w);
    }

private:
    ServerClient(QUrl baseURL, std::optional<QString> token) : m_baseURL(std::move(baseURL)), m_token(std::move(token)) {}

    static QByteArray koerperAus(JsonWriter& w);

    // The methods and the projects collection that the operations share.
    static inline const QString GET = QStringLiteral("GET");
    static inline const QString PUT = QStringLiteral("PUT");
    static inline const QString POST = QStringLiteral("POST");
    static QString projekte() { return QStringLiteral("projekte"); }
    static QString sessions() { return QStringLiteral("sessions"); }

    template<class Stand, class F> QCoro::Task<std::invoke_result_t<F&, const Stand&>> gelesen(Pfad pfad, F lesen) const
    {
        // The body goes to the job, which frees it: freeing a large block
        // can set the allocator tidying up its bins for milliseconds.
        Antwort antwort = co_await request(std::move(pfad), GET);
        // The answer's wrapping is read on the pool (it allocates little, so
        // several at once do not queue at the heap); the document is decoded
        // on a decoding thread, which takes it straight from the pool:
        // this thread wakes once, for the decoded document.
        auto arbeit = genommen(nacheinanderImHintergrund(
            &Fadenpool::allgemein(),
            [body = std::move(antwort.body)] {
                if constexpr (std::is_same_v<Stand, ProjektStand>)
                    return projektStand(body);
                else
                    return dokumentStand(body);
            },
            dekodierFaden(), [lesen = std::move(lesen)](Stand& stand) mutable { return lesen(stand); }));
        co_return co_await arbeit;
    }

    QCoro::Task<DokumentStand> dokumentLesen(Pfad pfad) const;
    QCoro::Task<qint64> dokumentSchreiben(Pfad pfad, Text text, qint64 version) const;
    QCoro::Task<qint64> dokumentAnlegen(Pfad pfad, QString id, Text text) const;

    QUrl m_baseURL;
    std::optional<QString> m_token;
};

} // namespace kx

