#include "ai/LLMNetz.h"

#include "ai/LLMStreamLeser.h"
#include "ai/ProtokollProbe.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace kx::LLMNetz {

namespace {

std::atomic<qint64> zeitlimitMs = 600'000;
// The probe after a connection closed without a status line waits no longer.
constexpr std::chrono::milliseconds probeHoechstens{2000};

// The session thread with an object living in it, made on first use.
struct Sitzung {
    QThread* thread = nullptr;
    QObject* heimat = nullptr;
};

std::atomic<bool> sitzungGestartet = false;
// Lives in the session thread; gone once the session is shut down.
QNetworkAccessManager* netz = nullptr;

void sitzungBeenden();

Sitzung& sitzung()
{
    static Sitzung s = [] {
        Sitzung neu;
        neu.thread = new QThread;
        neu.thread->setObjectName(QStringLiteral("LLM-Netz"));
        neu.heimat = new QObject;
        neu.heimat->moveToThread(neu.thread);
        neu.thread->start();
        sitzungGestartet = true;
        qAddPostRoutine(sitzungBeenden);
        return neu;
    }();
    return s;
}

void sitzungBeenden()
{
    herunterfahren();
}

// Only in the session thread.
QNetworkAccessManager* manager()
{
    static bool beendet = false;
    if (!netz && !beendet) {
        netz = new QNetworkAccessManager(sitzung().heimat);
        QObject::connect(netz, &QObject::destroyed, [] {
            netz = nullptr;
            beendet = true;
        });
    }
    return netz;
}

// The body of one request. Once any of it went out it cannot be rewound, so
// Qt's HTTP client cannot post it a second time on its own after a dropped
// connection or a garbage answer: the only re-send is the client's own. A
// body not yet begun may start anew on a fresh connection.
class EinmalKoerper : public QIODevice {
public:
    EinmalKoerper(QByteArray daten, QObject* parent)
        : QIODevice(parent)
        , m_daten(std::move(daten))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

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

// One streamed transfer, living in the session thread until it ends.
class Uebertragung : public QObject {
public:
    Uebertragung(QNetworkRequest anfrage, QByteArray body, APIStyle stil, LLMAbbruch abbruch, QPromise<Ergebnis> promise)
        : m_anfrage(std::move(anfrage))
        , m_body(std::move(body))
        , m_abbruch(std::move(abbruch))
        , m_promise(std::move(promise))
        , m_leser(stil)
    {
    }

    void starten()
    {
        if (!m_abbruch.anmelden(this, [this] { abbrechen(false); })) {
            beenden(Ergebnis{{}, {}, LLMTransferFehler(LLMTransferFehler::Code::cancelled)});
            return;
        }
        QNetworkAccessManager* netz = manager();
        if (!netz) { // the process is ending
            beenden(Ergebnis{{}, {}, LLMTransferFehler(LLMTransferFehler::Code::cancelled)});
            return;
        }
        auto* koerper = new EinmalKoerper(std::move(m_body), this);
        m_anfrage.setHeader(QNetworkRequest::ContentLengthHeader, koerper->laenge());
        m_anfrage.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // A redirect would carry the key to another host: its status ends the task.
        m_anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        m_reply = netz->post(m_anfrage, koerper);
        m_uhr.setSingleShot(true);
        m_uhr.setInterval(int(zeitlimitMs.load()));
        connect(&m_uhr, &QTimer::timeout, this, [this] { abbrechen(true); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { lesen(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { fertig(); });
        m_uhr.start();
    }

private:
    void abbrechen(bool eigeneZeit)
    {
        m_eigeneZeit = eigeneZeit;
        if (m_probe) { // the request has ended already
            beenden(Ergebnis{{}, {}, LLMTransferFehler(LLMTransferFehler::Code::cancelled)});
            return;
        }
        if (m_reply)
            m_reply->abort(); // ends in fertig() with OperationCanceledError
    }

    std::optional<int> fremderStatus() const
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return std::nullopt;
        return status.toInt();
    }

    void lesen()
    {
        m_uhr.start();
        const auto status = fremderStatus();
        if (status && *status != 200)
            return; // the body of an error answer is not read; fertig() reports the status
        m_leser.lesen(m_reply->readAll());
        if (m_leser.fertig())
            beenden(Ergebnis{m_leser.antwort(), {}, {}});
    }

    void fertig()
    {
        const auto status = fremderStatus();
        if (status && *status != 200) {
            beenden(Ergebnis{{}, *status, {}});
        } else if (m_reply->error() != QNetworkReply::NoError && !endeDurchSchluss(status)) {
            // Text received so far is dropped.
            LLMTransferFehler fehler = LLMTransferFehler::fromQt(m_reply->error(), m_eigeneZeit, m_reply->errorString());
            if (!status && fehler.code() == LLMTransferFehler::Code::networkConnectionLost && !ueberProxy()) {
                proben(std::move(fehler));
                return;
            }
            beenden(Ergebnis{{}, {}, std::move(fehler)});
        } else if (!status) {
            beenden(Ergebnis{{}, -1, {}});
        } else {
            m_leser.lesen(m_reply->readAll());
            m_leser.ende();
            // Whatever the framing, a close or a reset can pass for the end
            // of the body (Qt's HTTP client takes either inside a chunked
            // body as its end); only the format's end marker shows the
            // answer is whole. Without it the stream was cut.
            if (!m_leser.fertig()) {
                beenden(Ergebnis{{}, {}, LLMTransferFehler(LLMTransferFehler::Code::networkConnectionLost)});
                return;
            }
            beenden(Ergebnis{m_leser.antwort(), {}, {}});
        }
    }

    // A body without length and chunks ends when the server closes the
    // connection; Qt reports that close as an error (or as a wish to send
    // again) even when the whole answer has arrived. The end marker then
    // tells a whole answer from a cut one.
    bool endeDurchSchluss(std::optional<int> status) const
    {
        const auto fehler = m_reply->error();
        return status == 200
            && (fehler == QNetworkReply::RemoteHostClosedError || fehler == QNetworkReply::ContentReSendError)
            && !m_reply->hasRawHeader("Content-Length") && !chunked();
    }

    // Qt reports bytes that are no status line exactly like a connection
    // closed before one, and only the drop is worth a second request. A
    // fresh connection asked for its first bytes tells them apart; anything
    // short of clear non-HTTP bytes keeps the lost connection.
    void proben(LLMTransferFehler verbindungWeg)
    {
        m_uhr.stop();
        const auto limit = std::min(probeHoechstens, zeitlimit());
        m_probe = new ProtokollProbe(
            m_anfrage.url(), m_anfrage.sslConfiguration(), limit,
            [this, verbindungWeg](ProtokollProbe::Befund befund) {
                m_probe->deleteLater();
                m_probe = nullptr;
                if (befund == ProtokollProbe::Befund::keinHTTP)
                    beenden(Ergebnis{{}, -1, {}});
                else
                    beenden(Ergebnis{{}, {}, verbindungWeg});
            },
            this);
    }

    // Through a proxy the probe would reach the proxy, not the server.
    bool ueberProxy() const
    {
        const QNetworkProxy eigener = m_reply->manager()->proxy();
        if (eigener.type() != QNetworkProxy::DefaultProxy)
            return eigener.type() != QNetworkProxy::NoProxy;
        const auto liste = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(m_anfrage.url()));
        return std::any_of(liste.begin(), liste.end(), [](const QNetworkProxy& p) {
            return p.type() != QNetworkProxy::NoProxy && p.type() != QNetworkProxy::DefaultProxy;
        });
    }

    bool chunked() const { return m_reply->rawHeader("Transfer-Encoding").toLower().contains("chunked"); }

    void beenden(Ergebnis ergebnis)
    {
        m_uhr.stop();
        delete m_probe;
        m_probe = nullptr;
        m_abbruch.anmelden(nullptr, {});
        if (m_reply) {
            m_reply->disconnect(this);
            // A reply that already holds Qt's own error (an HTTP error status)
            // must not get a second one from abort().
            if (m_reply->isRunning() && m_reply->error() == QNetworkReply::NoError)
                m_reply->abort();
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        m_promise.addResult(std::move(ergebnis));
        m_promise.finish();
        deleteLater();
    }

    QNetworkRequest m_anfrage;
    QByteArray m_body;
    LLMAbbruch m_abbruch;
    QPromise<Ergebnis> m_promise;
    LLMStreamLeser m_leser;
    QNetworkReply* m_reply = nullptr;
    ProtokollProbe* m_probe = nullptr;
    QTimer m_uhr{this};
    bool m_eigeneZeit = false;
};

} // namespace

QFuture<Ergebnis> senden(QNetworkRequest anfrage, QByteArray body, APIStyle stil, LLMAbbruch abbruch)
{
    QPromise<Ergebnis> promise;
    QFuture<Ergebnis> future = promise.future();
    promise.start();
    auto* uebertragung = new Uebertragung(std::move(anfrage), std::move(body), stil, std::move(abbruch), std::move(promise));
    uebertragung->moveToThread(sitzung().thread);
    QMetaObject::invokeMethod(uebertragung, [uebertragung] { uebertragung->starten(); }, Qt::QueuedConnection);
    return future;
}

void herunterfahren()
{
    if (!sitzungGestartet)
        return;
    Sitzung& s = sitzung();
    if (!s.thread->isRunning())
        return;
    // Deleting the manager ends its replies and waits for Qt's network thread.
    QMetaObject::invokeMethod(
        s.heimat, [] { delete manager(); }, Qt::BlockingQueuedConnection);
    s.thread->quit();
    s.thread->wait();
}

std::chrono::milliseconds zeitlimit()
{
    return std::chrono::milliseconds(zeitlimitMs.load());
}

void setZeitlimit(std::chrono::milliseconds limit)
{
    zeitlimitMs = limit.count();
}

} // namespace kx::LLMNetz
