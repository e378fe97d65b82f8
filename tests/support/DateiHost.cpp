#include "support/DateiHost.h"

#include <QTcpSocket>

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
        auto puffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, puffer] {
            puffer->append(socket->readAll());
            if (!puffer->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> erste = puffer->left(puffer->indexOf("\r\n")).split(' ');
            const QString pfad = QString::fromUtf8(erste.value(1));
            m_anfragen.append(pfad);
            const auto it = m_dateien.find(pfad);
            QByteArray antwort;
            if (it == m_dateien.end()) {
                antwort = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                const Datei& d = it->second;
                const qint64 laenge = d.angekuendigt.value_or(d.inhalt.size());
                antwort = "HTTP/1.1 " + QByteArray::number(d.status) + " X\r\nConnection: close\r\n";
                if (!d.ohneLaenge)
                    antwort += "Content-Length: " + QByteArray::number(laenge) + "\r\n";
                if (!d.etag.isEmpty())
                    antwort += "ETag: \"" + d.etag + "\"\r\n";
                antwort += "\r\n" + d.inhalt;
            }
            socket->write(antwort);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace kx::test
