// The network module: Qt Network behind NetzTransfer and the probe of
// ProtokollProbe. Built as a shared module of its own, so that Qt Network,
// its TLS, Kerberos and proxy libraries are loaded on the first request.
#include "base/NetzTreiber.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

using kx::NetzAnfrage;
using kx::NetzFehler;
using kx::NetzTreiber;

// The calling thread's manager, made on first use. A manager belongs to one
// thread; the main thread's lives as long as the application.
thread_local QPointer<QNetworkAccessManager> manager;

QNetworkAccessManager& threadNetzwerk()
{
    if (!manager) {
        manager = new QNetworkAccessManager;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            manager->setParent(QCoreApplication::instance());
    }
    return *manager;
}

// A body sent once. Once any of it went out it cannot be rewound, so Qt's
// HTTP client cannot post it a second time on its own after a dropped
// connection or a garbage answer. A body not yet begun may start anew on a
// fresh connection.
class EinmalKoerper : public QIODevice {
public:
    explicit EinmalKoerper(QByteArray daten) : m_daten(std::move(daten)) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    bool reset() override { return m_pos == 0; }
    qint64 bytesAvailable() const override { return m_daten.size() - m_pos; }
    qint64 laenge() const { return m_daten.size(); }

protected:
    qint64 readData(char* ziel, qint64 max) override
    {
        if (m_pos >= m_daten.size())
            return -1;
        const qint64 n = qMin(max, m_daten.size() - m_pos);
        std::memcpy(ziel, m_daten.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_daten;
    qint64 m_pos = 0;
};

// A credential in the request: its user info or a header that carries one.
bool mitZugang(const NetzAnfrage& anfrage)
{
    if (!anfrage.adresse.userInfo().isEmpty())
        return true;
    return std::any_of(anfrage.kopf.begin(), anfrage.kopf.end(), [](const auto& kopf) {
        const QByteArray name = kopf.first.toLower();
        return name == "authorization" || name == "proxy-authorization" || name == "cookie" || name.contains("key")
            || name.contains("token");
    });
}

QNetworkRequest anfrageFuerQt(const NetzAnfrage& anfrage)
{
    QNetworkRequest r(anfrage.adresse);
    if (anfrage.stille.count() > 0)
        r.setTransferTimeout(int(std::min<qint64>(anfrage.stille.count(), std::numeric_limits<int>::max())));
    if (anfrage.ohneCache)
        r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect would carry a token, a password or a key to another host.
    const bool folgen = anfrage.umleitung == NetzAnfrage::Umleitung::sicherer && !mitZugang(anfrage);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   folgen ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, wert] : anfrage.kopf)
        r.setRawHeader(name, wert);
    return r;
}

QNetworkReply* abschicken(const NetzAnfrage& anfrage)
{
    QNetworkRequest r = anfrageFuerQt(anfrage);
    QNetworkAccessManager& netz = threadNetzwerk();
    if (!anfrage.koerper)
        return anfrage.methode == "GET" ? netz.get(r) : netz.sendCustomRequest(r, anfrage.methode);
    if (!anfrage.koerperEinmal)
        return netz.sendCustomRequest(r, anfrage.methode, *anfrage.koerper);
    auto* koerper = new EinmalKoerper(*anfrage.koerper);
    r.setHeader(QNetworkRequest::ContentLengthHeader, koerper->laenge());
    r.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply* reply = anfrage.methode == "POST" ? netz.post(r, koerper) : netz.sendCustomRequest(r, anfrage.methode, koerper);
    koerper->setParent(reply);
    return reply;
}

NetzFehler netzFehler(QNetworkReply::NetworkError fehler)
{
    switch (fehler) {
    case QNetworkReply::NoError:
        return NetzFehler::keiner;
    case QNetworkReply::ConnectionRefusedError:
        return NetzFehler::verbindungAbgelehnt;
    case QNetworkReply::RemoteHostClosedError:
        return NetzFehler::verbindungGeschlossen;
    case QNetworkReply::HostNotFoundError:
        return NetzFehler::hostUnbekannt;
    case QNetworkReply::TimeoutError:
        return NetzFehler::zeitUeberschritten;
    case QNetworkReply::OperationCanceledError:
        return NetzFehler::abgebrochen;
    case QNetworkReply::SslHandshakeFailedError:
        return NetzFehler::tlsFehlgeschlagen;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return NetzFehler::netzAusgefallen;
    case QNetworkReply::ProtocolUnknownError:
        return NetzFehler::protokollUnbekannt;
    case QNetworkReply::UnknownContentError:
        return NetzFehler::inhaltUnlesbar;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return NetzFehler::anmeldungVerlangt;
    case QNetworkReply::ContentReSendError:
        return NetzFehler::erneutSenden;
    default:
        return NetzFehler::anderer;
    }
}

// What Qt reads ahead of the receiver: without a limit its HTTP thread
// reads as fast as the server sends (inside a chunked body without once
// returning to its event loop), and a bound counted by the receiver comes
// only after everything queued before it.
constexpr qint64 lesePuffer = 1 << 20;

// Qt hands the size to its HTTP thread only once the request has started:
// at once for a request without a body, one turn of the event loop later
// for one with a body. Set in both places, it is there before the answer.
void lesePufferSetzen(QNetworkReply* reply)
{
    reply->setReadBufferSize(lesePuffer);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(lesePuffer); }, Qt::QueuedConnection);
}

class QtTreiber final : public NetzTreiber {
public:
    QtTreiber(const NetzAnfrage& anfrage, Empfaenger* empfaenger) : m_reply(abschicken(anfrage))
    {
        QNetworkReply* r = m_reply;
        lesePufferSetzen(r);
        QObject::connect(r, &QNetworkReply::metaDataChanged, r, [empfaenger] { empfaenger->kopfDa(); });
        QObject::connect(r, &QNetworkReply::readyRead, r, [empfaenger] { empfaenger->datenDa(); });
        QObject::connect(r, &QNetworkReply::downloadProgress, r,
                         [empfaenger](qint64 empfangen, qint64) { empfaenger->fortschritt(empfangen); });
        QObject::connect(r, &QNetworkReply::finished, r, [empfaenger] { empfaenger->fertig(); });
    }

    ~QtTreiber() override
    {
        if (!m_reply)
            return;
        m_reply->disconnect();
        // A reply that already holds Qt's own error must not get a second one.
        if (m_reply->isRunning() && m_reply->error() == QNetworkReply::NoError)
            m_reply->abort();
        m_reply->deleteLater();
    }

    std::optional<int> status() const override
    {
        const QVariant status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
        return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
    }

    std::optional<QByteArray> kopf(const QByteArray& name) const override
    {
        if (!m_reply || !m_reply->hasRawHeader(name))
            return std::nullopt;
        return m_reply->rawHeader(name);
    }

    QByteArray lesen() override { return m_reply ? m_reply->readAll() : QByteArray(); }

    qint64 verfuegbar() const override { return m_reply ? m_reply->bytesAvailable() : 0; }

    NetzFehler fehler() const override { return m_reply ? netzFehler(m_reply->error()) : NetzFehler::abgebrochen; }

    QString fehlerText() const override { return m_reply ? m_reply->errorString() : QString(); }

    int fehlerNummer() const override { return m_reply ? int(m_reply->error()) : int(QNetworkReply::OperationCanceledError); }

    bool ueberProxy() const override
    {
        if (!m_reply || !m_reply->manager())
            return false;
        const QNetworkProxy eigener = m_reply->manager()->proxy();
        if (eigener.type() != QNetworkProxy::DefaultProxy)
            return eigener.type() != QNetworkProxy::NoProxy;
        const auto liste = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(m_reply->url()));
        return std::any_of(liste.begin(), liste.end(), [](const QNetworkProxy& p) {
            return p.type() != QNetworkProxy::NoProxy && p.type() != QNetworkProxy::DefaultProxy;
        });
    }

    void abbrechen() override
    {
        if (m_reply)
            m_reply->abort();
    }

private:
    // Gone with its manager when the application ends first.
    QPointer<QNetworkReply> m_reply;
};

// TLS with the default configuration and checks, offering HTTP/1.1 only.
class QtSonde final : public NetzTreiber::Sonde {
public:
    QtSonde(const QUrl& adresse, QByteArray anfrage, Gelesen gelesen)
        : m_anfrage(std::move(anfrage))
        , m_gelesen(std::move(gelesen))
    {
        const bool https = adresse.scheme() == QLatin1String("https");
        QSslSocket* tls = nullptr;
        if (https) {
            tls = new QSslSocket;
            QSslConfiguration konfiguration = QSslConfiguration::defaultConfiguration();
            konfiguration.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
            tls->setSslConfiguration(konfiguration);
            m_socket = tls;
        } else {
            m_socket = new QTcpSocket;
        }
        QTcpSocket* s = m_socket;
        s->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(s, &QAbstractSocket::readyRead, s, [this] { melden(false); });
        QObject::connect(s, &QAbstractSocket::disconnected, s, [this] { melden(true); });
        QObject::connect(s, &QAbstractSocket::errorOccurred, s, [this] { melden(true); });
        const QString host = adresse.host(QUrl::FullyEncoded);
        if (tls) {
            QObject::connect(tls, &QSslSocket::encrypted, s, [this] { m_socket->write(m_anfrage); });
            tls->connectToHostEncrypted(host, quint16(adresse.port(443)));
        } else {
            QObject::connect(s, &QAbstractSocket::connected, s, [this] { m_socket->write(m_anfrage); });
            s->connectToHost(host, quint16(adresse.port(80)));
        }
    }

    ~QtSonde() override
    {
        abbrechen();
        m_socket->deleteLater();
    }

    void abbrechen() override
    {
        m_socket->disconnect();
        m_socket->abort();
    }

private:
    void melden(bool geschlossen)
    {
        // Not after a refused connection.
        const QByteArray neu = m_socket->isOpen() ? m_socket->readAll() : QByteArray();
        m_gelesen(neu, geschlossen);
    }

    QByteArray m_anfrage;
    Gelesen m_gelesen;
    QTcpSocket* m_socket = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) NetzTreiber* kx_netz_senden(const NetzAnfrage* anfrage,
                                                                              NetzTreiber::Empfaenger* empfaenger)
{
    return new QtTreiber(*anfrage, empfaenger);
}

extern "C" __attribute__((visibility("default"))) void kx_netz_beenden()
{
    delete manager.data();
}

extern "C" __attribute__((visibility("default"))) NetzTreiber::Sonde* kx_netz_sonde(const QUrl* adresse, const QByteArray* anfrage,
                                                                                    NetzTreiber::Sonde::Gelesen* gelesen)
{
    return new QtSonde(*adresse, *anfrage, std::move(*gelesen));
}

static_assert(std::is_same_v<decltype(&kx_netz_senden), NetzTreiber::Senden>);
static_assert(std::is_same_v<decltype(&kx_netz_beenden), NetzTreiber::Beenden>);
static_assert(std::is_same_v<decltype(&kx_netz_sonde), NetzTreiber::SondeOeffnen>);
