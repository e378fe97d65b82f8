#include "ai/LLMNetz.h"

#include "ai/LLMStreamLeser.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace kx::LLMNetz {

namespace {

std::atomic<qint64> zeitlimitMs = 600'000;

// The session thread with an object living in it, made on first use. It is
// never destroyed: the process may end through exit() while it runs.
struct Sitzung {
    QThread* thread = nullptr;
    QObject* heimat = nullptr;
};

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
        qAddPostRoutine(sitzungBeenden);
        return neu;
    }();
    return s;
}

void sitzungBeenden()
{
    Sitzung& s = sitzung();
    s.thread->quit();
    s.thread->wait();
}

QNetworkAccessManager& manager()
{
    // Lives in the session thread and with it.
    static QNetworkAccessManager* m = new QNetworkAccessManager(sitzung().heimat);
    return *m;
}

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
        m_reply = manager().post(m_anfrage, m_body);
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
        if (status && *status != 200) {
            // The body of an error answer is not read.
            beenden(Ergebnis{{}, *status, {}});
            return;
        }
        m_leser.lesen(m_reply->readAll());
        if (m_leser.fertig())
            beenden(Ergebnis{m_leser.antwort(), {}, {}});
    }

    void fertig()
    {
        const auto status = fremderStatus();
        if (status && *status != 200) {
            beenden(Ergebnis{{}, *status, {}});
        } else if (m_reply->error() != QNetworkReply::NoError) {
            // Text received so far is dropped.
            beenden(Ergebnis{{}, {}, LLMTransferFehler::fromQt(m_reply->error(), m_eigeneZeit, m_reply->errorString())});
        } else if (!status) {
            beenden(Ergebnis{{}, -1, {}});
        } else {
            m_leser.lesen(m_reply->readAll());
            m_leser.ende();
            beenden(Ergebnis{m_leser.antwort(), {}, {}});
        }
    }

    void beenden(Ergebnis ergebnis)
    {
        m_uhr.stop();
        m_abbruch.anmelden(nullptr, {});
        if (m_reply) {
            m_reply->disconnect(this);
            if (m_reply->isRunning())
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

std::chrono::milliseconds zeitlimit()
{
    return std::chrono::milliseconds(zeitlimitMs.load());
}

void setZeitlimit(std::chrono::milliseconds limit)
{
    zeitlimitMs = limit.count();
}

} // namespace kx::LLMNetz
