#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QTcpSocket;

namespace kx {
class JsonValue;
class JsonWriter;
}

namespace kx::test {

// A sync server for the tests: real HTTP/1.1 on 127.0.0.1 at a free port,
// documents in memory, speaking the endpoints of the sync protocol (contract,
// login with bearer tokens, versioned documents with If-Match and 409,
// project roles, history and restore, status links and external feedback).
// It records every request and can be told to fail, cut the connection or
// answer slowly. It runs on the thread that made it; the client under test
// shares that thread's event loop.
class SyncTestServer : public QObject {
    Q_OBJECT
public:
    struct Anfrage {
        QString methode;
        QString pfad;            // below the prefix, components decoded and joined by "/"
        QStringList teile;       // the decoded components
        QByteArray rohPfad;      // as sent, percent-encoding kept
        QHash<QByteArray, QByteArray> header; // names in lower case
        QByteArray body;
        qint64 zeitMs = 0;       // since the server started

        QByteArray kopf(const char* name) const { return header.value(QByteArray(name).toLower()); }
        bool hatKopf(const char* name) const { return header.contains(QByteArray(name).toLower()); }
    };

    struct Benutzer {
        QString id;
        QString username;
        QString password;
        QString name;
        bool istTenantAdmin = false;
        bool darfProjekteAnlegen = true;
        bool aktiv = true;
    };

    // What the server does with requests that match methode (empty: any)
    // and pfad (a regular expression on Anfrage::pfad, anchored by the caller).
    struct Vorgabe {
        QString methode;
        QString pfad;
        int verzoegerungMs = 0;  // wait before answering
        bool festhalten = false; // answer only once freigeben() is called
        bool abbrechen = false;  // cut the connection without an answer
        int status = 0;          // answer this status with body; 0: answer normally
        QByteArray body;
        int anzahl = -1;         // how many requests it applies to; -1: all
        QByteArray location;     // a Location header with the status (a redirect)
        QByteArray kopfZeilen;   // further header lines with the status, each ending in "\r\n"
        // A broken answer (with status): the header states the whole body,
        // but only this many of its bytes are sent; then the connection
        // stalls, or is cut with schliessen.
        qsizetype koerperBytes = -1;
        bool schliessen = false;
        int tropfenMs = 0;       // send the answer one byte at a time, this far apart
        // With a broken answer: the header announces this many bytes in
        // place of the body's size, or -2: no length at all (the body would
        // end with the connection).
        qint64 angesagt = -1;
        // Only requests whose body holds these bytes (documents travel side by
        // side, so their order at the server is not the order sent).
        QByteArray koerperEnthaelt;
    };

    struct Fassung {
        qint64 version = 0;
        QByteArray json; // UTF-8
        double updatedAt = 0; // Unix seconds
        QString updatedBy;
    };

    struct Meldung {
        QString id;
        QString projektId;
        QString aufgabeId;
        QString status;
        std::optional<double> restaufwand;
        QString text;
        QString externName;
        bool abgeholt = false;
    };

    explicit SyncTestServer(QObject* parent = nullptr);
    ~SyncTestServer() override;

    // "http://127.0.0.1:<port>" and the prefix.
    QString url() const;
    quint16 port() const { return m_server.serverPort(); }
    // Serve below a path prefix ("/api"); every other path answers 404.
    void setPraefix(const QString& praefix) { m_praefix = praefix; }
    QString tenant() const { return m_tenant; }

    // Stops listening and cuts every open connection.
    void stoppen();

    // Users of the tenant. The first user made is tenant administrator.
    Benutzer& benutzerAnlegen(const QString& username, const QString& password = QStringLiteral("geheim"),
                              bool darfProjekteAnlegen = true);
    Benutzer* benutzer(const QString& username);
    // A valid token for the user, as a login would give it.
    QString tokenFuer(const QString& username);

    // The contract the health answer states; health can also be absent (404).
    void setProtokoll(qint64 protokoll, qint64 minClient);
    void setHealthVorhanden(bool vorhanden) { m_healthVorhanden = vorhanden; }
    // Answer the drafts document with this status (404, 405) as an older server does.
    void setBenutzerDocStatus(int status) { m_benutzerDocStatus = status; }

    // The version a document gets when it is first written (1 unless set).
    void setErsteVersion(qint64 version) { m_ersteVersion = version; }

    void vorgabe(const Vorgabe& v) { m_vorgaben.push_back(v); }
    void vorgabenLoeschen() { m_vorgaben.clear(); }
    // Answers the requests held back so far (Vorgabe::festhalten), in the order they came.
    void freigeben();
    qsizetype festgehalten() const { return qsizetype(m_festgehalten.size()); }

    // Documents as the server holds them; a write by "another user".
    qint64 personenVersion() const;
    QString personenJson() const;
    void personenSchreiben(const QString& json, const QString& von = QStringLiteral("andere"));
    qint64 benutzerDocVersion(const QString& username) const;
    QString benutzerDocJson(const QString& username) const;
    void benutzerDocSchreiben(const QString& username, const QString& json);
    qint64 projektVersion(const QString& id) const;
    QString projektJson(const QString& id) const;
    QStringList projektIds() const;
    // Creates or writes the project; the user becomes a member with the
    // role when the project is new.
    void projektSchreiben(const QString& id, const QString& json, const QString& username,
                          const QString& rolle = QStringLiteral("projekt_admin"));
    void setRolle(const QString& projektId, const QString& username, const std::optional<QString>& rolle);
    std::vector<Fassung> projektFassungen(const QString& id) const;
    qint64 sessionVersion(const QString& id) const;
    QString sessionJson(const QString& id) const;
    QStringList sessionIds() const;
    void sessionSchreiben(const QString& id, const QString& json);

    // An external person reports through the status link at pfad (as the
    // server returned it). Answers the feedback's id.
    QString externMelden(const QString& linkPfad, const QString& status, std::optional<double> restaufwand,
                         const QString& text);
    // Feedback directly, without a link.
    QString meldungAnlegen(const Meldung& meldung);
    const std::vector<Meldung>& meldungen() const { return m_meldungen; }

    const std::vector<Anfrage>& anfragen() const { return m_anfragen; }
    // The requests whose method equals methode (empty: any) and whose path matches pfad entirely.
    std::vector<Anfrage> anfragen(const QString& methode, const QString& pfad) const;
    void anfragenLoeschen() { m_anfragen.clear(); }

Q_SIGNALS:
    // A request arrived; emitted before it is answered (or delayed), so a
    // test can act while the client waits.
    void angefragt(const SyncTestServer::Anfrage& anfrage);

private:
    struct Dokument {
        std::vector<Fassung> fassungen;
        qint64 version() const { return fassungen.empty() ? 0 : fassungen.back().version; }
        QByteArray json() const { return fassungen.empty() ? QByteArray() : fassungen.back().json; }
        void schreiben(const QByteArray& json, const QString& von, qint64 ersteVersion);
    };
    struct Projekt {
        Dokument doc;
        QString name; // from the current document, for the list
        std::map<QString, QString> rollen; // user id -> role
    };
    struct StatusLink {
        QString projektId;
        QString aufgabeId;
        QString titel;
        QString externName;
    };
    struct Antwort {
        int status = 200;
        QByteArray body;
        QByteArray location;
        QByteArray kopfZeilen;
    };
    struct Verbindung {
        QPointer<QTcpSocket> socket;
        QByteArray puffer;
        std::optional<Anfrage> kopf; // header read, body still arriving
        qsizetype laenge = 0;        // of that body
        bool beschaeftigt = false;
    };

    void projektAblegen(const QString& id, const QByteArray& json, const QString& username, const QString& rolle);
    void neueVerbindung();
    void lesen(QTcpSocket* socket);
    void beantworten(QTcpSocket* socket, const Antwort& antwort);
    void gestoertAntworten(QTcpSocket* socket, const Vorgabe& v);
    void weiter(QTcpSocket* socket);
    std::optional<Anfrage> naechsteAnfrage(Verbindung& verbindung) const;
    std::optional<Vorgabe> passendeVorgabe(const Anfrage& a);
    Antwort bearbeiten(const Anfrage& a);

    Antwort health() const;
    Antwort login(const Anfrage& a);
    Antwort dokumentLesen(const Dokument& d) const;
    Antwort dokumentSchreiben(Dokument& d, const Anfrage& a, const Benutzer& b);
    Antwort projekte(const Anfrage& a, const Benutzer& b);
    Antwort projekt(const Anfrage& a, const Benutzer& b);
    Antwort sessions(const Anfrage& a, const Benutzer& b);
    Antwort benutzerVerwaltung(const Anfrage& a, const Benutzer& b);
    Antwort extern_(const Anfrage& a, const Benutzer& b);

    Benutzer* benutzerMitId(const QString& id);
    Benutzer* angemeldet(const Anfrage& a);
    std::optional<QString> rolle(const Projekt& p, const Benutzer& b) const;

    static Antwort fehler(int status, const QString& detail);
    template<class F> static Antwort json(F&& schreiben, int status = 200);
    static void benutzerSchreiben(JsonWriter& w, const Benutzer& b);

    QTcpServer m_server;
    QElapsedTimer m_uhr;
    std::map<QTcpSocket*, Verbindung> m_verbindungen;
    QString m_praefix;
    QString m_tenant = QStringLiteral("kontor");
    std::vector<Benutzer> m_benutzer;
    std::map<QString, QString> m_tokens; // token -> user id
    qint64 m_protokoll = 1;
    qint64 m_minClient = 1;
    bool m_healthVorhanden = true;
    int m_benutzerDocStatus = 0;
    qint64 m_ersteVersion = 1;
    std::vector<Vorgabe> m_vorgaben;
    std::vector<std::function<void()>> m_festgehalten;
    Dokument m_personen;
    std::map<QString, Dokument> m_benutzerDocs; // user id -> drafts
    std::map<QString, Projekt> m_projekte;
    std::map<QString, Dokument> m_sessions;
    std::map<QString, StatusLink> m_links; // link token -> link
    std::vector<Meldung> m_meldungen;
    std::vector<Anfrage> m_anfragen;
};

} // namespace kx::test
