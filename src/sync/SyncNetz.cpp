#include "sync/SyncNetz.h"

#include "base/NetzSitzung.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <set>
#include <vector>

namespace kx::SyncNetz {

// Shared by the awaiting side and the transfer, which live on two threads.
struct Abruf::Zustand {
    QMutex mutex;
    bool abgebrochen = false;
    QObject* transfer = nullptr; // while it runs on the session thread
};

namespace {

class Abholung;

using Sitzung = NetzSitzung;

std::atomic<bool> sitzungGestartet = false;
// Set once herunterfahren() began: new transfers end at once.
std::atomic<bool> sitzungBeendet = false;
// The transfers under way; touched only on the session thread.
std::set<Abholung*> laufende;

void beimEnde()
{
    herunterfahren();
}

Sitzung& sitzung()
{
    static Sitzung s = [] {
        Sitzung neu = NetzSitzung::starten(QStringLiteral("Sync-Netz"), beimEnde);
        sitzungGestartet = true;
        return neu;
    }();
    return s;
}

Ergebnis abgebrochen()
{
    Ergebnis e;
    e.fehler = NetzFehler::abgebrochen;
    return e;
}

// One request on the session thread, from sending to the whole answer. The
// answer is taken in as it arrives, so that no single step copies all of it;
// the transfer itself ends once the answer grows beyond the bound.
class Abholung : public QObject {
public:
    Abholung(NetzAnfrage anfrage, qint64 grenze, qint64 gesamtlimitMs, std::shared_ptr<Abruf::Zustand> zustand,
             QPromise<Ergebnis> promise)
        : m_anfrage(std::move(anfrage))
        , m_grenze(grenze)
        , m_gesamtlimitMs(gesamtlimitMs)
        , m_zustand(std::move(zustand))
        , m_promise(std::move(promise))
    {
    }

    void starten()
    {
        laufende.insert(this);
        if (!anmelden())
            return beenden(abgebrochen());
        m_anfrage.hoechstens = m_grenze;
        m_transfer = NetzTransfer::senden(m_anfrage);
        m_anfrage = NetzAnfrage(); // the body is not needed again
        if (m_transfer->istFertig()) // no network module
            return fertig();
        connect(m_transfer.get(), &NetzTransfer::kopfDa, this, [this] { kopfPruefen(); });
        connect(m_transfer.get(), &NetzTransfer::datenDa, this, [this] { nehmen(); });
        connect(m_transfer.get(), &NetzTransfer::fertig, this, [this] { fertig(); });
        m_uhr.setSingleShot(true);
        connect(&m_uhr, &QTimer::timeout, this, [this] {
            m_abgelaufen = true;
            abbrechen();
        });
        m_uhr.start(int(std::min<qint64>(m_gesamtlimitMs, std::numeric_limits<int>::max())));
    }

    // Ends the transfer as abgebrochen; fertig() follows.
    void abbrechen()
    {
        if (m_transfer && !m_beendet)
            m_transfer->abbrechen();
    }

    // The same, and ended now whatever the transfer does: the session is going.
    void sofortBeenden()
    {
        abbrechen();
        if (!m_beendet)
            beenden(abgebrochen());
    }

private:
    bool anmelden()
    {
        QMutexLocker lock(&m_zustand->mutex);
        if (m_zustand->abgebrochen || sitzungBeendet)
            return false;
        m_zustand->transfer = this;
        return true;
    }

    // A plain body beyond the bound is refused before this; a packed one's
    // length counts packed bytes and may be anything.
    void kopfPruefen()
    {
        const std::optional<qint64> laenge = m_transfer->laenge();
        if (laenge && *laenge > 0 && *laenge <= m_grenze && m_body.isEmpty())
            m_body.reserve(qsizetype(*laenge));
    }

    void nehmen()
    {
        const QByteArray neu = m_transfer->lesen();
        if (m_body.isEmpty() && m_body.capacity() < neu.size())
            m_body = neu;
        else
            m_body.append(neu);
    }

    void fertig()
    {
        nehmen(); // what came with the end
        Ergebnis e;
        e.status = m_transfer->status();
        e.fehler = m_transfer->fehler();
        e.fehlerText = m_transfer->fehlerText();
        e.zuGross = e.fehler == NetzFehler::zuGross;
        e.abgelaufen = m_abgelaufen;
        if (!e.zuGross)
            e.body = std::move(m_body);
        beenden(std::move(e));
    }

    void beenden(Ergebnis ergebnis)
    {
        if (m_beendet)
            return;
        m_beendet = true;
        m_uhr.stop();
        {
            QMutexLocker lock(&m_zustand->mutex);
            m_zustand->transfer = nullptr;
        }
        laufende.erase(this);
        if (m_transfer) {
            m_transfer->disconnect(this);
            m_transfer.reset(); // deleted later: this may run inside its signal
        }
        m_promise.addResult(std::move(ergebnis));
        m_promise.finish();
        deleteLater();
    }

    NetzAnfrage m_anfrage;
    const qint64 m_grenze;
    const qint64 m_gesamtlimitMs;
    std::shared_ptr<Abruf::Zustand> m_zustand;
    QPromise<Ergebnis> m_promise;
    NetzTransfer::Zeiger m_transfer;
    QTimer m_uhr{this};
    QByteArray m_body;
    bool m_abgelaufen = false;
    bool m_beendet = false;
};

} // namespace

Abruf::Abruf(QFuture<Ergebnis> ergebnis, std::shared_ptr<Zustand> zustand)
    : m_ergebnis(std::move(ergebnis))
    , m_zustand(std::move(zustand))
{
}

Abruf::~Abruf()
{
    if (!m_zustand || m_ergebnis.isFinished())
        return;
    QMutexLocker lock(&m_zustand->mutex);
    m_zustand->abgebrochen = true;
    // Queued onto the session thread; dropped when the transfer is gone.
    if (QObject* transfer = m_zustand->transfer)
        QMetaObject::invokeMethod(transfer, [transfer] { static_cast<Abholung*>(transfer)->abbrechen(); }, Qt::QueuedConnection);
}

Abruf senden(NetzAnfrage anfrage, qint64 grenze, qint64 gesamtlimitMs)
{
    QPromise<Ergebnis> promise;
    QFuture<Ergebnis> future = promise.future();
    promise.start();
    auto zustand = std::make_shared<Abruf::Zustand>();
    if (sitzungBeendet) { // the process is ending
        promise.addResult(abgebrochen());
        promise.finish();
        return Abruf(future, zustand);
    }
    if (!sitzung().bereit()) {
        Ergebnis e;
        e.fehler = NetzFehler::ohneFaden;
        e.fehlerText = NetzSitzung::ohneFaden();
        promise.addResult(std::move(e));
        promise.finish();
        return Abruf(future, zustand);
    }
    auto* abholung = new Abholung(std::move(anfrage), grenze, gesamtlimitMs, zustand, std::move(promise));
    abholung->moveToThread(sitzung().thread);
    QMetaObject::invokeMethod(abholung, [abholung] { abholung->starten(); }, Qt::QueuedConnection);
    return Abruf(future, zustand);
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
            const std::vector<Abholung*> offen(laufende.begin(), laufende.end());
            for (Abholung* a : offen)
                a->sofortBeenden();
            Netzwerk::threadBeenden();
        },
        Qt::BlockingQueuedConnection);
    s.thread->quit();
    s.thread->wait();
}

} // namespace kx::SyncNetz
