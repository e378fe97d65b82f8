#include "ai/ProtokollProbe.h"

#include <QNetworkProxy>
#include <QSslSocket>

#include <utility>

namespace kx {

namespace {

// Qt's client skips these before the status line.
bool leer(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == 11 || c == 31;
}

constexpr QByteArrayView kennung = "HTTP/";
// More white space than this in front of the answer gives no verdict.
constexpr qsizetype hoechstensLesen = 64;

} // namespace

ProtokollProbe::Befund ProtokollProbe::befund(QByteArrayView ersteBytes)
{
    qsizetype i = 0;
    while (i < ersteBytes.size() && leer(ersteBytes[i]))
        ++i;
    const QByteArrayView rest = ersteBytes.sliced(i);
    const qsizetype n = qMin(rest.size(), kennung.size());
    if (rest.first(n) != kennung.first(n))
        return Befund::keinHTTP;
    if (n == kennung.size())
        return Befund::http;
    return Befund::unklar;
}

ProtokollProbe::ProtokollProbe(QUrl adresse, QSslConfiguration tls, std::chrono::milliseconds limit,
                               std::function<void(Befund)> fertig, QObject* parent)
    : QObject(parent)
    , m_adresse(adresse.adjusted(QUrl::RemoveUserInfo))
    , m_fertig(std::move(fertig))
{
    const bool https = m_adresse.scheme() == QLatin1String("https");
    QSslSocket* tlsSocket = nullptr;
    if (https) {
        tlsSocket = new QSslSocket(this);
        tls.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
        tlsSocket->setSslConfiguration(tls);
        m_socket = tlsSocket;
    } else {
        m_socket = new QTcpSocket(this);
    }
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QAbstractSocket::readyRead, this, [this] { lesen(false); });
    connect(m_socket, &QAbstractSocket::disconnected, this, [this] { lesen(true); });
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] { lesen(true); });
    m_uhr.setSingleShot(true);
    connect(&m_uhr, &QTimer::timeout, this, [this] { melden(Befund::unklar); });
    m_uhr.start(limit);

    const QString host = m_adresse.host(QUrl::FullyEncoded);
    if (tlsSocket) {
        connect(tlsSocket, &QSslSocket::encrypted, this, [this] { verbunden(); });
        tlsSocket->connectToHostEncrypted(host, quint16(m_adresse.port(443)));
    } else {
        connect(m_socket, &QAbstractSocket::connected, this, [this] { verbunden(); });
        m_socket->connectToHost(host, quint16(m_adresse.port(80)));
    }
}

ProtokollProbe::~ProtokollProbe()
{
    if (m_socket)
        m_socket->abort();
}

void ProtokollProbe::verbunden()
{
    const QByteArray anfrage = "HEAD / HTTP/1.1\r\nHost: " + m_adresse.authority(QUrl::FullyEncoded).toLatin1()
        + "\r\nConnection: close\r\n\r\n";
    m_socket->write(anfrage);
}

void ProtokollProbe::lesen(bool geschlossen)
{
    if (!m_fertig)
        return;
    if (m_socket->isOpen()) // not after a refused connection
        m_gelesen += m_socket->read(hoechstensLesen - m_gelesen.size());
    const bool ende = geschlossen || m_gelesen.size() >= hoechstensLesen;
    const Befund b = befund(m_gelesen);
    if (b != Befund::unklar || ende)
        melden(b);
}

void ProtokollProbe::melden(Befund befund)
{
    if (!m_fertig)
        return;
    // Taken first: abort() reports the close at once, back into lesen().
    auto fertig = std::exchange(m_fertig, nullptr);
    m_uhr.stop();
    m_socket->abort();
    fertig(befund);
}

} // namespace kx
