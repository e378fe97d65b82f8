#include "support/EndlosServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace kx::test {

namespace {

constexpr qsizetype endlosBlock = 256 * 1024;
// Kept ahead in the socket: enough to keep loopback busy, little to count wrong.
constexpr qint64 endlosVorrat = 2 * endlosBlock;

} // namespace

EndlosServer::EndlosServer(Rahmen rahmen)
{
    m_faden.setObjectName(QStringLiteral("EndlosServer"));
    m_heimat.moveToThread(&m_faden);
    m_faden.start();
    QMetaObject::invokeMethod(
        &m_heimat,
        [this, rahmen] {
            m_server = new QTcpServer;
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this, rahmen] {
                QTcpSocket* s = m_server->nextPendingConnection();
                auto anfrage = std::make_shared<QByteArray>();
                auto begonnen = std::make_shared<bool>(false);
                const QByteArray stueck(endlosBlock, 'x');
                const QByteArray daten = rahmen == Rahmen::chunked ? QByteArray::number(endlosBlock, 16) + "\r\n" + stueck + "\r\n" : stueck;
                auto nachfuellen = [s, daten, begonnen] {
                    if (!*begonnen || s->state() != QAbstractSocket::ConnectedState)
                        return;
                    while (s->bytesToWrite() < endlosVorrat)
                        s->write(daten);
                };
                QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, nachfuellen](qint64 n) {
                    m_gesendet += n;
                    nachfuellen();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, anfrage, begonnen, rahmen, nachfuellen] {
                    anfrage->append(s->readAll());
                    if (*begonnen || !anfrage->contains("\r\n\r\n"))
                        return;
                    *begonnen = true;
                    QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
                    if (rahmen == Rahmen::laenge)
                        kopf += "Content-Length: 1099511627776\r\n";
                    else if (rahmen == Rahmen::chunked)
                        kopf += "Transfer-Encoding: chunked\r\n";
                    kopf += "Connection: close\r\n\r\n";
                    s->write(kopf);
                    nachfuellen();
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
