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

#include <zlib.h>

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
    // Named here, so that Qt hands the body over as it came and the
    // transfer unpacks it while it counts (Entpacker).
    r.setRawHeader("Accept-Encoding", "gzip, deflate");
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

// Qt 6.4 starts every request (a GET too) from the event loop, and only
// then connects the reply to its HTTP thread: a size set before the start
// is dropped, and one set a turn later may come after the body began, when
// the HTTP thread has already handed on all it read. So the start is taken
// here, as Qt itself did before 6, and the size follows at once: queued
// behind the start and ahead of the connection the start opens. Posted
// events of the reply that the HTTP thread sent meanwhile go with the start
// (the driver makes up for them, nachholen()). What stays open: the HTTP thread runs beside the caller, and
// where it got the body of a chunked answer before the size (a busy machine,
// a server on the same machine that answers at once), it reads that body
// without the limit and without returning to its event loop for as long as
// the sender keeps ahead. Only a body reader of our own would close that.
void lesePufferSetzen(QNetworkReply* reply)
{
    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    reply->setReadBufferSize(lesePuffer);
}

// Unpacks a body sent with "Content-Encoding: gzip" or "deflate" as it is
// read, so that a bound counts unpacked bytes before more are unpacked.
// Qt's own unpacking (6.4) runs ahead of the reader, and a body that
// unpacks far beyond what came ends there with an empty error in a reply
// that never finishes. A request with a bound of its own takes every body
// within it, however far it unpacks (a large document of repeated text
// packs some hundred times); for one without, Qt's rule is kept: beyond
// 10 MB and more than 40 times what came, the body counts as damaged.
class Entpacker {
public:
    explicit Entpacker(bool begrenzt)
        : m_begrenzt(begrenzt)
    {
        m_bereit = inflateInit2(&m_z, MAX_WBITS + 32) == Z_OK; // gzip or zlib, by their head
    }
    ~Entpacker() { inflateEnd(&m_z); }
    Entpacker(const Entpacker&) = delete;
    Entpacker& operator=(const Entpacker&) = delete;

    bool fehlgeschlagen() const { return !m_bereit; }

    // At most `hoechstens` unpacked bytes, taking what came from `roh`.
    QByteArray lesen(QIODevice& roh, qint64 hoechstens)
    {
        QByteArray aus;
        qsizetype voll = 0;
        while (m_bereit && voll < hoechstens) {
            if (m_z.avail_in == 0 && !nachfuellen(roh))
                break;
            if (m_ende) { // what follows the end counts for nothing
                m_z.avail_in = 0;
                continue;
            }
            if (voll == aus.size())
                aus.resize(qsizetype(std::min<qint64>(hoechstens, std::max<qint64>(64 * 1024, 2 * aus.size()))));
            m_z.next_out = reinterpret_cast<Bytef*>(aus.data() + voll);
            m_z.avail_out = uInt(aus.size() - voll);
            const uInt vorher = m_z.avail_out;
            const int ergebnis = inflate(&m_z, Z_NO_FLUSH);
            voll += qsizetype(vorher - m_z.avail_out);
            m_entpackt += qint64(vorher - m_z.avail_out);
            if (ergebnis == Z_STREAM_END)
                m_ende = true;
            else if (ergebnis == Z_DATA_ERROR && m_entpackt == 0 && m_erstesStueck && !m_ohneKopf)
                ohneKopfNochmal(); // "deflate" sent without its zlib head
            else if (ergebnis != Z_OK && ergebnis != Z_BUF_ERROR)
                m_bereit = false;
            if (!m_begrenzt && m_entpackt > (qint64(10) << 20) && m_entpackt > 40 * m_gekommen)
                m_bereit = false;
        }
        aus.truncate(voll);
        return aus;
    }

private:
    bool nachfuellen(QIODevice& roh)
    {
        const qint64 da = std::min<qint64>(roh.bytesAvailable(), 256 * 1024);
        if (da <= 0)
            return false;
        m_eingang.resize(qsizetype(da));
        const qint64 n = roh.read(m_eingang.data(), da);
        if (n <= 0)
            return false;
        m_erstesStueck = m_gekommen == 0;
        m_gekommen += n;
        m_z.next_in = reinterpret_cast<Bytef*>(m_eingang.data());
        m_z.avail_in = uInt(n);
        return true;
    }

    void ohneKopfNochmal()
    {
        m_ohneKopf = true;
        m_bereit = inflateReset2(&m_z, -MAX_WBITS) == Z_OK;
        m_z.next_in = reinterpret_cast<Bytef*>(m_eingang.data());
        m_z.avail_in = uInt(m_gekommen);
    }

    const bool m_begrenzt;
    z_stream m_z{};
    QByteArray m_eingang;
    qint64 m_gekommen = 0;
    qint64 m_entpackt = 0;
    bool m_bereit = false;
    bool m_ende = false;
    bool m_erstesStueck = false;
    bool m_ohneKopf = false;
};

class QtTreiber final : public NetzTreiber {
public:
    QtTreiber(const NetzAnfrage& anfrage, Empfaenger* empfaenger)
        : m_reply(abschicken(anfrage))
        , m_empfaenger(empfaenger)
        , m_begrenzt(anfrage.hoechstens > 0)
    {
        QNetworkReply* r = m_reply;
        lesePufferSetzen(r);
        QObject::connect(r, &QNetworkReply::metaDataChanged, &m_kontext, [empfaenger] { empfaenger->kopfDa(); });
        QObject::connect(r, &QNetworkReply::readyRead, &m_kontext, [empfaenger] { empfaenger->datenDa(); });
        QObject::connect(r, &QNetworkReply::finished, &m_kontext, [this] { fertigMelden(); });
        nachholen();
    }

    // A reply deleted while it runs ends its request (through Qt's own
    // connections of the reply, which stay).
    ~QtTreiber() override
    {
        if (m_reply)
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

    QByteArray lesen(qint64 hoechstens) override
    {
        if (!m_reply || !m_reply->isOpen() || m_abgebrochen)
            return QByteArray();
        if (!gepackt()) {
            const qint64 da = std::min(hoechstens, m_reply->bytesAvailable());
            return da > 0 ? m_reply->read(da) : QByteArray();
        }
        if (!m_entpacker)
            m_entpacker = std::make_unique<Entpacker>(m_begrenzt);
        QByteArray stueck = m_entpacker->lesen(*m_reply, hoechstens);
        if (m_entpacker->fehlgeschlagen()) {
            abbrechen();
            return QByteArray();
        }
        return stueck;
    }

    // Of a packed body nobody knows how much it unpacks to before it is read.
    qint64 verfuegbar() const override { return m_reply && !gepackt() ? m_reply->bytesAvailable() : 0; }

    bool gepackt() const override
    {
        const QByteArray kodierung = m_reply ? m_reply->rawHeader("Content-Encoding").trimmed().toLower() : QByteArray();
        return !kodierung.isEmpty() && kodierung != "identity";
    }

    NetzFehler fehler() const override
    {
        if (m_entpacker && m_entpacker->fehlgeschlagen())
            return NetzFehler::inhaltUnlesbar;
        if (m_abgebrochen)
            return NetzFehler::abgebrochen;
        return m_reply ? netzFehler(m_reply->error()) : NetzFehler::abgebrochen;
    }

    QString fehlerText() const override
    {
        if (m_entpacker && m_entpacker->fehlgeschlagen())
            return QCoreApplication::translate("NetzTransfer", "Die Antwort ist beschädigt oder wird beim Entpacken zu groß.");
        return m_reply ? m_reply->errorString() : QString();
    }

    int fehlerNummer() const override
    {
        return m_reply && !m_abgebrochen ? int(m_reply->error()) : int(QNetworkReply::OperationCanceledError);
    }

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

    // Qt's abort() sets an error of its own, and an error Qt had queued
    // before it comes as a second one, which Qt refuses with a warning. So
    // the reply is only let go: nothing of it is read or reported any more,
    // and its request ends when the driver deletes it. The end comes from
    // the event loop, never inside the caller's step.
    void abbrechen() override
    {
        if (!m_reply || m_fertig || m_abgebrochen)
            return;
        m_abgebrochen = true;
        QObject::disconnect(m_reply, nullptr, &m_kontext, nullptr);
        QMetaObject::invokeMethod(&m_kontext, [this] { fertigMelden(); }, Qt::QueuedConnection);
    }

private:
    // On a busy machine the HTTP thread can be through with a request (a
    // refused connection, a whole short answer) before the start above
    // returns, and the start then hands on the reply's head, data and end
    // before the connections were made: a transfer that never ended. What
    // came is told from the event loop, in its order, ahead of what follows.
    void nachholen()
    {
        const bool kopf = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const bool daten = m_reply->bytesAvailable() > 0;
        const bool fertig = m_reply->isFinished();
        if (!kopf && !daten && !fertig)
            return;
        QMetaObject::invokeMethod(
            &m_kontext,
            [this, kopf, daten, fertig] {
                if (kopf && !m_abgebrochen)
                    m_empfaenger->kopfDa();
                if (daten && !m_abgebrochen)
                    m_empfaenger->datenDa();
                if (fertig)
                    fertigMelden();
            },
            Qt::QueuedConnection);
    }

    void fertigMelden()
    {
        if (m_fertig)
            return;
        m_fertig = true;
        m_empfaenger->fertig();
    }

    // Gone with its manager when the application ends first.
    QPointer<QNetworkReply> m_reply;
    Empfaenger* m_empfaenger;
    // The transfer counts the unpacked bytes against its bound (NetzTransfer::lesen).
    bool m_begrenzt;
    std::unique_ptr<Entpacker> m_entpacker;
    // The driver's own connections and queued calls, which go with it.
    QObject m_kontext;
    bool m_abgebrochen = false;
    bool m_fertig = false;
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
