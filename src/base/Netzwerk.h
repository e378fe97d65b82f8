#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace kx {

class NetzTreiber;

// How a transfer ended. The network module maps Qt's errors onto these.
enum class NetzFehler {
    keiner,
    verbindungAbgelehnt,
    verbindungGeschlossen,  // closed by the other side before the answer was whole
    hostUnbekannt,
    zeitUeberschritten,     // the request's silence limit
    abgebrochen,            // abbrechen() or the transfer being ended
    tlsFehlgeschlagen,
    netzAusgefallen,        // no network at the moment
    protokollUnbekannt,
    inhaltUnlesbar,         // damaged, or unpacking far beyond its size
    anmeldungVerlangt,      // by the server or a proxy
    erneutSenden,           // the body would have to go out a second time
    modulFehlt,             // the network module could not be loaded
    ohneFaden,              // the system gave the client no thread to send from
    zuGross,                // the body grew beyond the request's bound and was not read
    anderer,
};

// One HTTP request.
struct NetzAnfrage {
    enum class Umleitung {
        nie,       // a redirect's status is the answer
        sicherer,  // followed when no less safe (https stays https), never for a request with a credential
    };
    QByteArray methode = "GET";
    QUrl adresse;
    QList<std::pair<QByteArray, QByteArray>> kopf;
    std::optional<QByteArray> koerper;
    // The body goes out once: after a dropped connection it is not posted
    // again on its own, and it is streamed, not buffered, with its length.
    bool koerperEinmal = false;
    // Without data for this long the transfer ends as timed out; 0: no limit.
    std::chrono::milliseconds stille{0};
    bool ohneCache = false;
    Umleitung umleitung = Umleitung::nie;
    // The largest body taken, announced or counted; beyond it the transfer
    // ends as zuGross before more of it is read. A packed body is counted
    // unpacked, and taken within the bound however far it unpacks. 0: no
    // bound (then a packed body beyond 10 MB that unpacks to more than 40
    // times what came counts as damaged).
    qint64 hoechstens = 0;
};

// A running HTTP transfer. Qt Network lives in the network module, loaded on
// the first request, so that it stays out of the start. The transfer belongs
// to the thread that sent it, which needs an event loop; its signals come
// from that loop, never from inside senden(). Only a small part of the body
// waits to be read: whoever sends a request reads it on datenDa(), else the
// transfer stalls.
class NetzTransfer : public QObject {
    Q_OBJECT
public:
    struct Loeschen {
        // A transfer must not be deleted inside one of its own signals.
        void operator()(NetzTransfer* transfer) const { transfer->deleteLater(); }
    };
    using Zeiger = std::unique_ptr<NetzTransfer, Loeschen>;

    // Sends the request through the calling thread's network manager. When
    // the module cannot be loaded the transfer is finished at once with
    // modulFehlt and the German reason in fehlerText().
    static Zeiger senden(const NetzAnfrage& anfrage);

    ~NetzTransfer() override;

    bool istFertig() const { return m_fertig; }
    // The HTTP status once the headers are in.
    std::optional<int> status() const;
    // A header of the answer.
    std::optional<QByteArray> kopf(const QByteArray& name) const;
    // The Content-Length of the answer.
    std::optional<qint64> laenge() const;
    // What arrived and was not read yet.
    QByteArray lesen();
    NetzFehler fehler() const;
    // Qt's text of the error, or why the module is missing.
    QString fehlerText() const;
    // Qt's number of the error, for messages that show it; -1 without the module.
    int fehlerNummer() const;
    // Whether the request goes through a proxy.
    bool ueberProxy() const;
    // Ends the transfer as abgebrochen; fertig() follows.
    void abbrechen();

Q_SIGNALS:
    void kopfDa();
    void datenDa();
    void fertig();

private:
    class Melder;
    NetzTransfer();

    // Ends the transfer as zuGross, at once: data already on its way is dropped.
    void zuGrossBeenden();

    std::unique_ptr<Melder> m_melder;
    std::unique_ptr<NetzTreiber> m_treiber;
    QString m_modulFehler;
    qint64 m_hoechstens = 0;
    qint64 m_gelesen = 0;
    bool m_zuGross = false;
    bool m_fertig = false;
};

namespace Netzwerk {

// Deletes the calling thread's network manager, ending its transfers and
// waiting for Qt's own network thread. Nothing when no request was sent.
void threadBeenden();

} // namespace Netzwerk

} // namespace kx
