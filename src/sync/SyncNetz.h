#pragma once

#include "base/Netzwerk.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

namespace kx {

// The HTTP session of the sync server client: one thread of its own that
// sends the requests and takes the answers in as they arrive, so that the
// thread awaiting an answer only gets the whole body and never copies or
// grows it, however large it is.
namespace SyncNetz {

// How a transfer ended. The caller turns it into the client's errors.
struct Ergebnis {
    std::optional<int> status;
    QByteArray body;                       // empty when it was too large
    NetzFehler fehler = NetzFehler::keiner;
    QString fehlerText;                    // the module's text; German when the module is missing
    bool zuGross = false;                  // beyond the bound: ended before it was read whole
    bool abgelaufen = false;               // ended by the overall limit
};

// A transfer under way. Dropping it before its end aborts the transfer, so a
// request whose awaiting coroutine goes away does not run on.
class Abruf {
public:
    struct Zustand;

    Abruf(QFuture<Ergebnis> ergebnis, std::shared_ptr<Zustand> zustand);
    Abruf(Abruf&&) noexcept = default;
    Abruf& operator=(Abruf&&) noexcept = default;
    ~Abruf();

    // Finished once the transfer has ended, always with one result.
    QFuture<Ergebnis> ergebnis() const { return m_ergebnis; }

private:
    QFuture<Ergebnis> m_ergebnis;
    std::shared_ptr<Zustand> m_zustand;
};

// Sends the request on the session thread. An answer larger than `grenze`
// bytes (announced or counted) is ended at once; the whole transfer may
// take at most `gesamtlimitMs`.
Abruf senden(NetzAnfrage anfrage, qint64 grenze, qint64 gesamtlimitMs);

// Ends every transfer and stops the session thread, waiting for it and for
// Qt's own network thread. Runs by itself when the application object goes;
// call it before a process ends through exit(). Later transfers end as
// abgebrochen.
void herunterfahren();

} // namespace SyncNetz

} // namespace kx
