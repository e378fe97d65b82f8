#pragma once

#include <QByteArray>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <vector>

class QTcpServer;

namespace kx::test {

// How EndlosServer packs its body and whether it ends it.
struct EndlosForm {
    // "Content-Encoding: gzip" over zeros: every byte sent unpacks to some
    // 160, so the unpacked body outgrows any bound fast.
    bool gzip = false;
    // Closes the connection after this many body bytes (framing included);
    // -1: never.
    qint64 schliessenNach = -1;
};

// An HTTP server on 127.0.0.1 (port 0) that answers every request with a
// body that never ends, sent as fast as the client takes it, in the framing
// asked for. It runs on a thread of its own, so it keeps sending while the
// client's thread is busy, and counts the body bytes that left it until the
// client went away.
class EndlosServer {
public:
    enum class Rahmen {
        laenge,  // a Content-Length far beyond any bound
        chunked, // chunks for ever
        schluss, // neither: the body would end with the connection
    };

    using Form = EndlosForm;

    // What a bound must stop: every framing, plain and packed, and packed
    // with the connection closed once a megabyte went out, which unpacks
    // far beyond the bounds under test.
    struct Fall {
        const char* was;
        Rahmen rahmen;
        Form form;
    };
    static std::vector<Fall> jenseitsDerGrenze();

    explicit EndlosServer(Rahmen rahmen, Form form = {});
    ~EndlosServer();
    EndlosServer(const EndlosServer&) = delete;
    EndlosServer& operator=(const EndlosServer&) = delete;

    QUrl adresse(const QString& pfad = QStringLiteral("/")) const;
    // Body bytes handed to the connection so far.
    qint64 gesendet() const { return m_gesendet.load(); }
    // Whether the client closed the connection.
    bool getrennt() const { return m_getrennt.load(); }
    // What may have left the server beyond what the client read when it
    // stopped: what the two sockets of a loopback connection hold on this
    // machine (the kernel grows the receiver's buffer up to tcp_rmem's
    // maximum, 32 MB on some), the server's own queue and Qt's read-ahead.
    static qint64 unterwegs();

private:
    QThread m_faden;
    QObject m_heimat;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    std::atomic<qint64> m_gesendet = 0;
    std::atomic<bool> m_getrennt = false;
};

} // namespace kx::test
