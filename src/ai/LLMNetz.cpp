#include "ai/LLMNetz.h"

#include "base/NetzSitzung.h"

#include "ai/LLMStreamLeser.h"
#include "ai/ProtokollProbe.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace kx::LLMNetz {

namespace {

std::atomic<qint64> zeitlimitMs = 600'000;
// Far above the longest answer of the catalogue's token limit with every
// event's wrapping; a service that keeps sending must not fill the memory.
constexpr qint64 antwortGrenzeStandard = qint64(64) << 20;
std::atomic<qint64> antwortGrenze = antwortGrenzeStandard;
// The probe after a connection closed without a status line waits no longer.
constexpr std::chrono::milliseconds probeHoechstens{2000};

// The session thread with an object living in it, made on first use.
using Sitzung = NetzSitzung;

std::atomic<bool> sitzungGestartet = false;
// Set in the session thread once its network manager is gone.
bool sitzungBeendet = false;

void sitzungBeenden();

Sitzung& sitzung()
{
    static Sitzung s = [] {
        Sitzung neu = NetzSitzung::starten(QStringLiteral("LLM-Netz"), sitzungBeenden);
        sitzungGestartet = true;
        return neu;
    }();
    return s;
}

void sitzungBeenden()
{
    herunterfahren();
}

// One streamed transfer, living in the session thread until it ends.
class Uebertragung : public QObject {
public:
    Uebertragung(NetzAnfrage anfrage, APIStyle stil, LLMAbbruch abbruch, QPromise<Ergebnis> promise)
        : m_anfrage(std::move(anfrage))
        , m_abbruch(std::move(abbruch))
        , m_promise(std::move(promise))
        , m_leser(stil)
    {
    }

    void starten()
    {
        if (!m_abbruch.anmelden(this, [this] { abbrechen(false); }) || sitzungBeendet) { // the process is ending
            beenden(Ergebnis{{}, {}, LLMTransferFehler(LLMTransferFehler::Code::cancelled)});
            return;
        }
        m_anfrage.koerperEinmal = true;
        m_grenze = antwortGrenze.load();
        m_anfrage.hoechstens = m_grenze;
        // A redirect would carry the key to another host: its status ends the task.
        m_anfrage.umleitung = NetzAnfrage::Umleitung::nie;
        m_transfer = NetzTransfer::senden(m_anfrage);
        m_anfrage.koerper.reset(); // the probe needs the address only
        if (m_transfer->istFertig()) { // no network module
            beenden(Ergebnis{{}, {}, LLMTransferFehler::ausNetz(NetzFehler::modulFehlt, false, m_transfer->fehlerText())});
            return;
        }
        m_uhr.setSingleShot(true);
        m_uhr.setInterval(int(zeitlimitMs.load()));
        connect(&m_uhr, &QTimer::timeout, this, [this] { abbrechen(true); });
        connect(m_transfer.get(), &NetzTransfer::datenDa, this, [this] { lesen(); });
        connect(m_transfer.get(), &NetzTransfer::fertig, this, [this] { fertig(); });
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
        if (m_transfer)
            m_transfer->abbrechen(); // ends in fertig() as abgebrochen
    }

    void lesen()
    {
        m_uhr.start();
        const QByteArray stueck = m_transfer->lesen();
        const auto status = m_transfer->status();
        if (status && *status != 200)
            return; // the body of an error answer counts for nothing; fertig() reports the status
        m_gelesen += stueck.size();
        m_leser.lesen(stueck);
        if (m_leser.fertig())
            beenden(Ergebnis{m_leser.antwort(), {}, {}});
    }

    void fertig()
    {
        const QByteArray rest = m_transfer->lesen(); // what came with the end
        const auto status = m_transfer->status();
        if (m_transfer->fehler() == NetzFehler::zuGross) {
            const QString grenze = QLocale().formattedDataSize(m_grenze, 0, QLocale::DataSizeTraditionalFormat);
            beenden(Ergebnis{{}, {}, LLMTransferFehler(LLMTransferFehler::Code::tooLarge, grenze)});
        } else if (status && *status != 200) {
            beenden(Ergebnis{{}, *status, {}});
        } else if (m_transfer->fehler() != NetzFehler::keiner && !endeDurchSchluss(status)) {
            // Text received so far is dropped.
            LLMTransferFehler fehler = LLMTransferFehler::ausNetz(m_transfer->fehler(), m_eigeneZeit, m_transfer->fehlerText());
            if (!status && fehler.code() == LLMTransferFehler::Code::networkConnectionLost && !m_transfer->ueberProxy()) {
                proben(std::move(fehler));
                return;
            }
            beenden(Ergebnis{{}, {}, std::move(fehler)});
        } else if (!status) {
            beenden(Ergebnis{{}, -1, {}});
        } else {
            m_gelesen += rest.size();
            m_leser.lesen(rest);
            m_leser.ende();
            // A close or a reset can pass for the end of a chunked body or
            // one ended by the close (Qt's HTTP client takes either, even
            // inside a chunk, as its end); only the format's end marker or
            // a length that arrived whole shows the answer is complete.
            if (!m_leser.fertig() && !ganzNachLaenge()) {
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
        const NetzFehler fehler = m_transfer->fehler();
        return status == 200 && (fehler == NetzFehler::verbindungGeschlossen || fehler == NetzFehler::erneutSenden)
            && !m_transfer->kopf("Content-Length") && !chunked();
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
            m_anfrage.adresse, limit,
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

    // The body had a length, and all of it came. An unpacked body is longer
    // than its length; Qt then ends with an error when bytes are missing.
    bool ganzNachLaenge() const
    {
        const std::optional<qint64> laenge = m_transfer->laenge();
        if (!laenge || chunked() || m_transfer->fehler() != NetzFehler::keiner)
            return false;
        const bool gepackt = !m_transfer->kopf("Content-Encoding").value_or(QByteArray()).trimmed().isEmpty();
        return gepackt || m_gelesen == *laenge;
    }

    bool chunked() const { return m_transfer->kopf("Transfer-Encoding").value_or(QByteArray()).toLower().contains("chunked"); }

    void beenden(Ergebnis ergebnis)
    {
        m_uhr.stop();
        delete m_probe;
        m_probe = nullptr;
        m_abbruch.anmelden(nullptr, {});
        if (m_transfer) {
            m_transfer->disconnect(this);
            m_transfer.reset(); // aborts a running request
        }
        m_promise.addResult(std::move(ergebnis));
        m_promise.finish();
        deleteLater();
    }

    NetzAnfrage m_anfrage;
    LLMAbbruch m_abbruch;
    QPromise<Ergebnis> m_promise;
    LLMStreamLeser m_leser;
    NetzTransfer::Zeiger m_transfer;
    ProtokollProbe* m_probe = nullptr;
    QTimer m_uhr{this};
    qint64 m_grenze = 0;
    qint64 m_gelesen = 0;
    bool m_eigeneZeit = false;
};

} // namespace

QFuture<Ergebnis> senden(NetzAnfrage anfrage, APIStyle stil, LLMAbbruch abbruch)
{
    QPromise<Ergebnis> promise;
    QFuture<Ergebnis> future = promise.future();
    promise.start();
    if (!sitzung().bereit()) {
        promise.addResult(Ergebnis{{}, {}, LLMTransferFehler::ausNetz(NetzFehler::ohneFaden, false, NetzSitzung::ohneFaden())});
        promise.finish();
        return future;
    }
    auto* uebertragung = new Uebertragung(std::move(anfrage), stil, std::move(abbruch), std::move(promise));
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
    // Deleting the manager ends its transfers and waits for Qt's network thread.
    QMetaObject::invokeMethod(
        s.heimat,
        [] {
            sitzungBeendet = true;
            Netzwerk::threadBeenden();
        },
        Qt::BlockingQueuedConnection);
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

void setAntwortGrenze(std::optional<qint64> bytes)
{
    antwortGrenze = bytes.value_or(antwortGrenzeStandard);
}

} // namespace kx::LLMNetz
