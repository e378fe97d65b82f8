#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;
struct pa_sample_spec;

namespace kx {

// One connection to the user's sound server (PulseAudio, or PipeWire's
// PulseAudio service) with a loop thread of its own. Callbacks of streams on
// this connection run on that thread while it holds the loop's lock.
class PulseVerbindung {
public:
    // Connects without starting a server; throws MeetingFehler with the server's reason.
    explicit PulseVerbindung(const char* clientName);
    ~PulseVerbindung();
    PulseVerbindung(const PulseVerbindung&) = delete;
    PulseVerbindung& operator=(const PulseVerbindung&) = delete;

    // Every stream of the program carries 32-bit float samples; the server converts.
    static pa_sample_spec floatFormat(int rate, int kanaele);

    // Holds the loop's lock: no callback of this connection runs meanwhile.
    class Sperre {
    public:
        explicit Sperre(PulseVerbindung& v);
        ~Sperre();
        Sperre(const Sperre&) = delete;
        Sperre& operator=(const Sperre&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

    struct Quelle {
        QString name;
        QString beschreibung;
        bool hardware = false;
        bool monitor = false;        // the monitor of a sink
        QString echoMaster;          // for an echo-cancel source: the source it cancels for
        int rate = 0;
        int kanaele = 0;
    };

    // Names of the default output and input; empty when the server has none.
    QString standardAusgabe();
    QString standardEingang();
    // The monitor source of an output, or nothing when the output does not exist.
    std::optional<QString> monitorVon(const QString& ausgabe);
    // Every input the server offers, in its order.
    std::vector<Quelle> quellen();

    pa_threaded_mainloop* loop() const { return m_loop; }
    pa_context* context() const { return m_context; }
    // Waits, with the lock held, until the operation has finished, and releases it.
    void warte(pa_operation* op);
    // The German reason of the connection's last error.
    QString letzterFehler() const;
    // The German reason of a PulseAudio error code (PA_ERR_…).
    static QString fehlerText(int paFehler);

private:
    std::pair<QString, QString> standardNamen();
    void aufraeumen();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

} // namespace kx
