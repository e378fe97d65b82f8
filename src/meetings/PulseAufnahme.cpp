#include "meetings/PulseAufnahme.h"

#include "meetings/MeetingFehler.h"
#include "meetings/PulseVerbindung.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

namespace kx {

PulseAufnahme::PulseAufnahme(PulseVerbindung& verbindung, const QString& quelle, int rate, int kanaele,
                             int blockFrames, Daten daten, Abbruch abbruch, Beginn beginn)
    : m_verbindung(verbindung)
    , m_kanaele(kanaele)
    , m_daten(std::move(daten))
    , m_abbruch(std::move(abbruch))
    , m_beginn(std::move(beginn))
    , m_rate(rate)
{
    const pa_sample_spec format = PulseVerbindung::floatFormat(rate, kanaele);
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = uint32_t(blockFrames * kanaele * int(sizeof(float)));

    PulseVerbindung::Sperre sperre(verbindung);
    m_stream = pa_stream_new(verbindung.context(), "Kontorix-Aufnahme", &format, nullptr);
    if (!m_stream)
        throw MeetingFehler(QCoreApplication::translate("kx::Recorder", "Aufnahme nicht möglich: ")
                            + verbindung.letzterFehler());
    pa_stream_set_state_callback(m_stream, &PulseAufnahme::zustand, this);
    pa_stream_set_read_callback(m_stream, &PulseAufnahme::lesbar, this);
    const QByteArray name = quelle.toUtf8();
    QString fehler;
    // Pinned: a vanished microphone must not turn into a recording of another source.
    auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (m_beginn) // the latency is known by the first block
        flags = pa_stream_flags_t(flags | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_record(m_stream, name.constData(), &attr, flags) < 0) {
        fehler = verbindung.letzterFehler();
    } else {
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY) {
                m_laeuft = true;
                break;
            }
            if (!PA_STREAM_IS_GOOD(state)) {
                fehler = verbindung.letzterFehler();
                break;
            }
            pa_threaded_mainloop_wait(verbindung.loop());
        }
    }
    if (!fehler.isEmpty()) {
        trennen();
        throw MeetingFehler(QCoreApplication::translate("kx::Recorder", "Aufnahme von „%1“ nicht möglich: %2")
                                .arg(quelle, fehler));
    }
}

PulseAufnahme::~PulseAufnahme()
{
    PulseVerbindung::Sperre sperre(m_verbindung);
    trennen();
}

void PulseAufnahme::trennen()
{
    if (!m_stream)
        return;
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    if (pa_stream_get_state(m_stream) == PA_STREAM_READY || pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void PulseAufnahme::zustand(pa_stream* stream, void* selbst)
{
    auto* self = static_cast<PulseAufnahme*>(selbst);
    pa_threaded_mainloop_signal(self->m_verbindung.loop(), 0);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (!self->m_laeuft || (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED))
        return;
    self->m_laeuft = false;
    const int fehler = pa_context_errno(pa_stream_get_context(stream));
    if (self->m_abbruch)
        self->m_abbruch(fehler, PulseVerbindung::fehlerText(fehler));
}

double PulseAufnahme::alterDesErstenFrames(pa_stream* stream) const
{
    // Everything captured and not yet read: in the source, the server and here.
    pa_usec_t latenz = 0;
    int negativ = 0;
    if (pa_stream_get_latency(stream, &latenz, &negativ) == 0 && !negativ)
        return double(latenz) / 1e6;
    // No timing yet: at least the data waiting here are that old.
    const double frameBytes = double(m_kanaele) * double(sizeof(float));
    return double(pa_stream_readable_size(stream)) / frameBytes / double(m_rate);
}

void PulseAufnahme::lesbar(pa_stream* stream, size_t, void* selbst)
{
    auto* self = static_cast<PulseAufnahme*>(selbst);
    const qint64 frameBytes = qint64(self->m_kanaele) * qint64(sizeof(float));
    if (self->m_beginn) {
        self->m_beginn(self->alterDesErstenFrames(stream));
        self->m_beginn = nullptr;
    }
    while (pa_stream_readable_size(stream) > 0) {
        const void* daten = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &daten, &bytes) < 0 || bytes == 0)
            return;
        const qint64 frames = qint64(bytes) / frameBytes;
        if (daten) {
            self->m_daten(static_cast<const float*>(daten), frames);
        } else {
            // A hole in the server's buffer: keep the track's length with silence.
            self->m_stille.assign(std::size_t(frames * self->m_kanaele), 0.0f);
            self->m_daten(self->m_stille.data(), frames);
        }
        pa_stream_drop(stream);
    }
}

} // namespace kx
