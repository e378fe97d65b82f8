#include "support/EndlosServer.h"

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace kx::test {

namespace {

constexpr qsizetype endlosBlock = 256 * 1024;
// Kept ahead in the socket: enough to keep loopback busy, little to count wrong.
constexpr qint64 endlosVorrat = 2 * endlosBlock;
constexpr int vorDemKoerperMs = 50;

// Bits of a deflate stream, first bit in the lowest place of each byte.
class Bits {
public:
    void wert(std::uint32_t wert, int anzahl)
    {
        for (int i = 0; i < anzahl; ++i)
            bit((wert >> i) & 1);
    }
    // Huffman codes go out from their highest bit.
    void code(std::uint32_t code, int anzahl)
    {
        for (int i = anzahl - 1; i >= 0; --i)
            bit((code >> i) & 1);
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    void bit(std::uint32_t b)
    {
        if (m_n % 8 == 0)
            m_bytes += '\0';
        m_bytes.back() = char(m_bytes.back() | (b << (m_n % 8)));
        ++m_n;
    }
    QByteArray m_bytes;
    int m_n = 0;
};

// A gzip stream of zeros that never ends: one deflate block with the fixed
// codes that is never closed, a zero and then copies of 258 bytes at
// distance 1, 13 bits each. After the first two bytes the bytes repeat
// every 13 (eight copies); `anfang` holds the gzip head and those two.
struct EndlosGzip {
    QByteArray anfang;
    QByteArray muster;
};

EndlosGzip endlosGzip()
{
    Bits bits;
    bits.wert(0, 1); // not the last block
    bits.wert(1, 2); // fixed codes
    bits.code(0x30, 8); // literal 0
    for (int i = 0; i < 16; ++i) {
        bits.code(0xC5, 8); // length 258
        bits.code(0, 5);    // distance 1
    }
    const QByteArray kopf("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    return {kopf + bits.bytes().first(2), bits.bytes().sliced(2, 13)};
}

QByteArray chunk(const QByteArray& daten)
{
    return QByteArray::number(daten.size(), 16) + "\r\n" + daten + "\r\n";
}

} // namespace

std::vector<EndlosServer::Fall> EndlosServer::jenseitsDerGrenze()
{
    const Form gzip{.gzip = true};
    const Form gzipAbgebrochen{.gzip = true, .schliessenNach = 1 << 20};
    return {
        {"length", Rahmen::laenge, {}},
        {"chunked", Rahmen::chunked, {}},
        {"ended by the close", Rahmen::schluss, {}},
        {"gzip, length", Rahmen::laenge, gzip},
        {"gzip, chunked", Rahmen::chunked, gzip},
        {"gzip, ended by the close", Rahmen::schluss, gzip},
        {"gzip cut, length", Rahmen::laenge, gzipAbgebrochen},
        {"gzip cut, chunked", Rahmen::chunked, gzipAbgebrochen},
        {"gzip cut, ended by the close", Rahmen::schluss, gzipAbgebrochen},
    };
}

namespace {

// The largest size a socket buffer of that kind may grow to ("min default max").
qint64 groessterPuffer(const char* datei)
{
    QFile f(QString::fromLatin1(datei));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> werte = f.readAll().simplified().split(' ');
    return werte.size() == 3 ? werte[2].toLongLong() : 0;
}

} // namespace

qint64 EndlosServer::unterwegs()
{
    const qint64 sockets = std::max<qint64>(groessterPuffer("/proc/sys/net/ipv4/tcp_rmem"), 16 << 20)
        + std::max<qint64>(groessterPuffer("/proc/sys/net/ipv4/tcp_wmem"), 4 << 20);
    return sockets + endlosVorrat + (4 << 20);
}

EndlosServer::EndlosServer(Rahmen rahmen, Form form)
{
    m_faden.setObjectName(QStringLiteral("EndlosServer"));
    m_heimat.moveToThread(&m_faden);
    m_faden.start();
    QMetaObject::invokeMethod(
        &m_heimat,
        [this, rahmen, form] {
            m_server = new QTcpServer;
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this, rahmen, form] {
                QTcpSocket* s = m_server->nextPendingConnection();
                auto anfrage = std::make_shared<QByteArray>();
                auto begonnen = std::make_shared<bool>(false);
                auto koerperLaeuft = std::make_shared<bool>(false);
                auto koerper = std::make_shared<qint64>(0); // body bytes handed to the socket
                QByteArray anfang;
                QByteArray stueck(endlosBlock, 'x');
                if (form.gzip) {
                    const EndlosGzip gz = endlosGzip();
                    anfang = gz.anfang;
                    stueck = gz.muster.repeated(endlosBlock / gz.muster.size());
                }
                if (rahmen == Rahmen::chunked) {
                    if (!anfang.isEmpty()) // an empty chunk would end the body
                        anfang = chunk(anfang);
                    stueck = chunk(stueck);
                }
                auto nachfuellen = [s, stueck, koerperLaeuft, koerper, form] {
                    if (!*koerperLaeuft || s->state() != QAbstractSocket::ConnectedState)
                        return;
                    while (s->bytesToWrite() < endlosVorrat) {
                        const qint64 rest = form.schliessenNach < 0 ? stueck.size() : form.schliessenNach - *koerper;
                        if (rest <= 0)
                            return s->disconnectFromHost(); // after what is still queued
                        *koerper += s->write(stueck.first(qMin<qint64>(rest, stueck.size())));
                    }
                };
                QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, nachfuellen](qint64 n) {
                    m_gesendet += n;
                    nachfuellen();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, anfrage, begonnen, koerperLaeuft, koerper, rahmen, form, anfang, nachfuellen] {
                    anfrage->append(s->readAll());
                    if (*begonnen || !anfrage->contains("\r\n\r\n"))
                        return;
                    *begonnen = true;
                    QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
                    if (form.gzip)
                        kopf += "Content-Encoding: gzip\r\n";
                    if (rahmen == Rahmen::laenge)
                        kopf += "Content-Length: 1099511627776\r\n";
                    else if (rahmen == Rahmen::chunked)
                        kopf += "Transfer-Encoding: chunked\r\n";
                    kopf += "Connection: close\r\n\r\n";
                    s->write(kopf);
                    // The body follows a moment later, as it would from a real server. The
                    // client limits Qt's read-ahead in the step after it starts the request,
                    // but Qt 6.4's HTTP thread may already run the request by then; and in a
                    // chunked body without that limit it reads without returning to its
                    // event loop for as long as the sender keeps ahead of it. On a busy
                    // machine this server thread got there first now and then, and the
                    // limit never came into effect: what the client decides is its next
                    // step, not a race of Qt's thread against a sender on the same machine.
                    QTimer::singleShot(vorDemKoerperMs, s, [s, koerper, koerperLaeuft, anfang, nachfuellen] {
                        *koerperLaeuft = true;
                        *koerper += s->write(anfang);
                        nachfuellen();
                    });
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    m_getrennt = true;
                    s->deleteLater();
                });
            });
        },
        Qt::BlockingQueuedConnection);
}

EndlosServer::~EndlosServer()
{
    QMetaObject::invokeMethod(&m_heimat, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_faden.quit();
    m_faden.wait();
}

QUrl EndlosServer::adresse(const QString& pfad) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(pfad);
    return url;
}

} // namespace kx::test
