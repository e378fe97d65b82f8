/*
 * Serves prepared entries over HTTP from signal handlers on the owner's event loop, so a test that
 * blocks that loop gets no answer. Each connection collects its request until the blank line
 * ending the head, then the path is recorded and looked up, and head and body are written as the
 * entry says. The host itself ends the connection, at once or after the last trickled byte.
 */
#include "support/DateiHost.h"

#include <QTcpSocket>
#include <QTimer>

namespace kx::test {

DateiHost::DateiHost()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &DateiHost::verbindung);
}

QUrl DateiHost::adresse(const QString& pfad) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pfad));
}

void DateiHost::verbindung()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // A request head may arrive in several pieces; the handler shares ownership of this
        // buffer, so it lasts between the calls.
        auto puffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, puffer] {
            puffer->append(socket->readAll());
            if (!puffer->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> erste = puffer->left(puffer->indexOf("\r\n")).split(' ');
            // "GET /a.bin HTTP/1.1" yields "/a.bin"; a line without a second word yields an empty
            // path instead of an out-of-range access.
            const QString pfad = QString::fromUtf8(erste.value(1));
            m_anfragen.append(pfad);
            const auto it = m_dateien.find(pfad);
            if (it == m_dateien.end()) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            } else {
                const Datei& d = it->second;
                // Announcing 100 for a body of 40 bytes makes the connection end 60 bytes short.
                const qint64 laenge = d.angekuendigt.value_or(d.inhalt.size());
                QByteArray kopf = "HTTP/1.1 " + QByteArray::number(d.status) + " X\r\nConnection: close\r\n";
                if (!d.ohneLaenge)
                    kopf += "Content-Length: " + QByteArray::number(laenge) + "\r\n";
                if (!d.etag.isEmpty())
                    kopf += "ETag: \"" + d.etag + "\"\r\n";
                if (!d.weiterleitung.isEmpty())
                    kopf += "Location: " + d.weiterleitung + "\r\n";
                socket->write(kopf + "\r\n");
                if (d.tropfenMs > 0) {
                    tropfen(socket, d.inhalt, d.tropfenMs);
                } else {
                    socket->write(d.inhalt);
                    // Qt closes only after the queued bytes are written, so the body is not cut
                    // here.
                    socket->disconnectFromHost();
                }
            }
            if (m_nachAntwort)
                m_nachAntwort(pfad);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void DateiHost::tropfen(QTcpSocket* socket, const QByteArray& inhalt, int ms)
{
    // Being a child of the socket, the timer goes when the client leaves early.
    auto* uhr = new QTimer(socket);
    auto rest = std::make_shared<QByteArray>(inhalt);
    connect(uhr, &QTimer::timeout, socket, [socket, uhr, rest] {
        // The close takes a tick of its own: three bytes at 10 ms end after about 40 ms.
        if (rest->isEmpty()) {
            uhr->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(rest->left(1));
        rest->remove(0, 1);
    });
    uhr->start(ms);
}

} // namespace kx::test
