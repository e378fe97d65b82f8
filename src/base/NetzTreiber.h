#pragma once

#include "base/Netzwerk.h"

#include <functional>

namespace kx {

// The border between the program and the network module: plain abstract
// classes, so that neither side links the other's symbols. The module
// implements the driver of a transfer and the probe; the transfer implements
// the receiver of its events.
class NetzTreiber {
public:
    // Called by the module from the transfer's thread.
    class Empfaenger {
    public:
        virtual void kopfDa() = 0;
        virtual void datenDa() = 0;
        // Once per transfer.
        virtual void fertig() = 0;

    protected:
        ~Empfaenger() = default;
    };

    // Aborts a running request; the reply is deleted through the event loop.
    virtual ~NetzTreiber() = default;

    virtual std::optional<int> status() const = 0;
    virtual std::optional<QByteArray> kopf(const QByteArray& name) const = 0;
    // At most this many bytes of the body as the reader gets it, unpacked.
    virtual QByteArray lesen(qint64 hoechstens) = 0;
    // Bytes of the body that arrived and were not read yet; 0 for a packed body.
    virtual qint64 verfuegbar() const = 0;
    // Whether the body came packed ("Content-Encoding") and is unpacked on
    // reading: its Content-Length counts packed bytes.
    virtual bool gepackt() const = 0;
    virtual NetzFehler fehler() const = 0;
    virtual QString fehlerText() const = 0;
    virtual int fehlerNummer() const = 0;
    virtual bool ueberProxy() const = 0;
    virtual void abbrechen() = 0;

    static constexpr char modulDatei[] = "kontorix-netz.so";

    static constexpr char senden[] = "kx_netz_senden";
    using Senden = NetzTreiber* (*)(const NetzAnfrage* anfrage, Empfaenger* empfaenger);

    static constexpr char beenden[] = "kx_netz_beenden";
    using Beenden = void (*)();

    // A bare TCP (http) or TLS (https) connection without proxy to the
    // address's host that sends `anfrage` and hands over what comes back:
    // the bytes read so far, and whether the connection ended.
    class Sonde {
    public:
        using Gelesen = std::function<void(const QByteArray& bytes, bool geschlossen)>;
        // Aborts the connection.
        virtual ~Sonde() = default;
        // Closes the connection without reporting it.
        virtual void abbrechen() = 0;
    };
    static constexpr char sonde[] = "kx_netz_sonde";
    using SondeOeffnen = Sonde* (*)(const QUrl* adresse, const QByteArray* anfrage, Sonde::Gelesen* gelesen);
};

} // namespace kx
