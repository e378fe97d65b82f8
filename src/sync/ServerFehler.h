#pragma once

#include "sync/SyncVertrag.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace kx {

// Every failure of a server operation carries the message the user sees.
// Transport failures and unreadable answers arrive as this type with the
// platform's or the JSON reader's own message; the protocol's own errors
// are ServerFehler.
class SyncFehler : public std::exception {
public:
    explicit SyncFehler(QString meldung);

    const QString& meldung() const { return m_meldung; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_meldung;
    QByteArray m_utf8;
};

// The connection failed or the request was cut off; the message is Qt's.
class TransportFehler : public SyncFehler {
public:
    using SyncFehler::SyncFehler;
};

// An answer beyond the bound of `grenze` bytes, ended unread.
class AntwortZuGross : public TransportFehler {
public:
    explicit AntwortZuGross(qint64 grenze);
};

// The errors of the sync protocol with their German messages.
class ServerFehler : public SyncFehler {
public:
    enum class Art { http, konflikt, protokoll, keineURL, antwort };

    // A status outside 200-299 other than 409, or no HTTP answer (-1); the
    // detail is kept gekuerzt().
    static ServerFehler http(int status, const QString& detail);
    // 409: the server holds another version (-1 when the answer does not tell).
    static ServerFehler konflikt(qint64 serverVersion);
    // The login found the server's protocol and this client incompatible.
    static ServerFehler protokoll(const SyncVertrag::Befund& befund);
    static ServerFehler keineURL();
    // An answer lacks what the operation needs.
    static ServerFehler antwort();

    Art art() const { return m_art; }
    int status() const { return m_status; }
    const QString& detail() const { return m_detail; }
    qint64 serverVersion() const { return m_serverVersion; }
    const SyncVertrag::Befund& befund() const { return m_befund; }

    bool istHttp(int status) const { return m_art == Art::http && m_status == status; }

private:
    ServerFehler(Art art, QString meldung);

    Art m_art;
    int m_status = 0;
    QString m_detail;
    qint64 m_serverVersion = -1;
    SyncVertrag::Befund m_befund;
};

// A text from the server as far as a message shows it: its first few
// hundred characters, then "…". A megabyte of detail would stall every
// layout of the window that shows it.
QString gekuerzt(const QString& text);

// The user message of whatever an operation threw.
QString fehlerMeldung(std::exception_ptr fehler);

} // namespace kx
