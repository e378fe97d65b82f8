#pragma once

#include "meetings/AudioModul.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kx {

// One connection to the user's sound server (PulseAudio, or PipeWire's
// PulseAudio service) with a loop thread of its own, made in the audio
// module. Callbacks of streams on this connection run on that thread while
// it holds the loop's lock.
class PulseVerbindung {
public:
    // Connects without starting a server; throws MeetingFehler with the
    // server's reason, or the module's when it does not load.
    explicit PulseVerbindung(const char* clientName);
    ~PulseVerbindung();
    PulseVerbindung(const PulseVerbindung&) = delete;
    PulseVerbindung& operator=(const PulseVerbindung&) = delete;

    // Holds the loop's lock: no callback of this connection runs meanwhile.
    class Sperre {
    public:
        explicit Sperre(PulseVerbindung& v);
        ~Sperre();
        Sperre(const Sperre&) = delete;
        Sperre& operator=(const Sperre&) = delete;

    private:
        AudioModul::Verbindung& m_verbindung;
    };

    using Quelle = AudioModul::Quelle;

    // Names of the default output and input; empty when the server has none.
    QString standardAusgabe();
    QString standardEingang();
    // The monitor source of an output, or nothing when the output does not exist.
    std::optional<QString> monitorVon(const QString& ausgabe);
    // Every input the server offers, in its order.
    std::vector<Quelle> quellen();

    // The module's side of the connection, for the streams.
    AudioModul::Verbindung& modul() { return *m_verbindung; }
    // The German reason of the connection's last error.
    QString letzterFehler() const;
    // The German reason of a PulseAudio error code (PA_ERR_…).
    static QString fehlerText(int paFehler);

private:
    std::unique_ptr<AudioModul::Verbindung> m_verbindung;
};

} // namespace kx
