// The audio module: PulseAudio, libsndfile and soxr behind AudioModul. Built
// as a shared module of its own, so that these libraries and their codecs are
// loaded when a device list, a recording, a playback or an audio file is
// first needed, not with the program.
#include "meetings/AudioModul.h"

#include <pulse/pulseaudio.h>
#include <sndfile.h>
#include <soxr.h>

#include <cstdio>

namespace kx {

namespace {

// --- libsndfile

class SndDatei final : public AudioModul::Datei {
public:
    // Takes over the open handle; the destructor closes it, which also completes the header of a
    // written file.
    SndDatei(SNDFILE* datei, bool schreibend) : m_datei(datei), m_schreibend(schreibend) {}
    ~SndDatei() override { sf_close(m_datei); }

    // Lengths here count frames, not samples: 100 stereo frames are 200 floats. The result is the
    // number of frames really moved; when it falls short, fehler() tells an error from the end of
    // the file.
    qint64 schreibe(const float* interleaved, qint64 frames) override { return sf_writef_float(m_datei, interleaved, frames); }
    qint64 lese(float* interleaved, qint64 frames) override { return sf_readf_float(m_datei, interleaved, frames); }
    qint64 lese(short* interleaved, qint64 frames) override { return sf_readf_short(m_datei, interleaved, frames); }
    // Refused for a file being written, before libsndfile is asked, so the write position stays
    // where it is.
    bool springe(qint64 frame) override { return !m_schreibend && sf_seek(m_datei, frame, SEEK_SET) >= 0; }
    int fehler() const override { return sf_error(m_datei); }

private:
    SNDFILE* m_datei;
    bool m_schreibend;
};

// --- soxr

class SoxrWandler final : public AudioModul::Wandler {
public:
    // Takes over the resampler and deletes it in the destructor.
    explicit SoxrWandler(soxr_t soxr) : m_soxr(soxr) {}
    ~SoxrWandler() override { soxr_delete(m_soxr); }

    bool verarbeiten(const float* rein, std::size_t frames, std::size_t* genommen, float* aus, std::size_t platz,
                     std::size_t* erzeugt) override
    {
        // soxr returns an error text, or null on success. It may take fewer frames than offered,
        // so the caller must look at genommen and offer the rest again. The resampler is made for
        // one channel, so a frame is one sample here.
        return soxr_process(m_soxr, rein, frames, genommen, aus, platz, erzeugt) == nullptr;
    }

private:
    soxr_t m_soxr;
};

// --- PulseAudio

// Every stream of the program carries 32-bit float samples; the server converts.
pa_sample_spec floatFormat(int rate, int kanaele)
{
    // PulseAudio takes at most 32 channels, so a usable count fits the 8-bit field.
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32LE;
    format.rate = uint32_t(rate);
    format.channels = uint8_t(kanaele);
    return format;
}

void signalisieren(pa_threaded_mainloop* loop)
{
    // Wakes the threads sleeping in pa_threaded_mainloop_wait(); 0 means the loop thread does not
    // wait for them to react. Each waiter checks its own condition again, so a signal meant for
    // another one does no harm.
    pa_threaded_mainloop_signal(loop, 0);
}

// Holds the loop's lock for a scope. Code outside the loop thread needs it around calls on a
// context or stream; PulseAudio's callbacks already run with it held. Not copyable, since a copy
// would unlock a second time.
class Sperre {
public:
    explicit Sperre(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~Sperre() { pa_threaded_mainloop_unlock(m_loop); }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

// Waits, with the lock held, until the operation has finished, and releases it.
void warte(pa_threaded_mainloop* loop, pa_operation* op)
{
    // No operation means the request could not be made; the caller's result then keeps its initial
    // value.
    if (!op)
        return;
    // Waiting gives up the lock while asleep, which lets the loop thread run the callback that
    // fills the result. A cancelled operation, as after a lost connection, ends the loop as well.
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop);
    pa_operation_unref(op);
}

// Waits, with the lock held, until the stream runs; false when it failed.
bool laeuftAn(pa_threaded_mainloop* loop, pa_stream* stream)
{
    // The state is read before each wait, so a stream already running returns at once. This relies
    // on a state callback that signals; both verbinden() methods set it before connecting.
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            return true;
        // Covers failed and terminated streams, which would not become ready any more.
        if (!PA_STREAM_IS_GOOD(state))
            return false;
        pa_threaded_mainloop_wait(loop);
    }
}

// A recording from one source. The callbacks run on the loop thread with the lock held: lesbar()
// fetches data and passes it to ausliefern(), zeitDa() receives the timing, zustand() notices the
// end. If a Beginn callback was given, it is called once before the first data are handed on.
class PulseAufnahmeStrom final : public AudioModul::Aufnahme {
public:
    PulseAufnahmeStrom(pa_threaded_mainloop* loop, int rate, int kanaele, AudioModul::Daten daten,
                       AudioModul::Abbruch abbruch, AudioModul::Beginn beginn)
        : m_loop(loop), m_rate(rate), m_kanaele(kanaele), m_daten(std::move(daten)), m_abbruch(std::move(abbruch)),
          m_beginn(std::move(beginn))
    {
    }
    ~PulseAufnahmeStrom() override
    {
        // With the lock held no callback is halfway through; after trennen() none can reach this
        // object.
        Sperre sperre(m_loop);
        trennen();
    }

    // With the lock held: false when the stream cannot be made (pa_stream_new) or does not run.
    bool verbinden(pa_context* context, const QString& quelle, int blockFrames, bool* angelegt)
    {
        const pa_sample_spec format = floatFormat(m_rate, m_kanaele);
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        // The wanted fragment in bytes: 1024 stereo frames are 1024 * 2 * 4 = 8192. The maximum
        // length of -1 leaves that limit to the server.
        attr.fragsize = uint32_t(blockFrames * m_kanaele * int(sizeof(float)));
        // angelegt lets the caller tell a stream that could not be created from one that was
        // refused or failed while connecting.
        m_stream = pa_stream_new(context, "Kontorix-Aufnahme", &format, nullptr);
        *angelegt = m_stream != nullptr;
        if (!m_stream)
            return false;
        // Set before connecting, because laeuftAn() sleeps until zustand() signals a change.
        pa_stream_set_state_callback(m_stream, &zustand, this);
        pa_stream_set_read_callback(m_stream, &lesbar, this);
        const QByteArray name = quelle.toUtf8();
        // Pinned: a vanished microphone must not turn into a recording of another source.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_record(m_stream, name.constData(), &attr, flags) < 0 || !laeuftAn(m_loop, m_stream))
            return false;
        // Set after the start has succeeded: a failure before it is told by the return value, one
        // after it by m_abbruch.
        m_laeuft = true;
        return true;
    }

    // Needs the lock. A second call does nothing, so the failure path of aufnahme() and the
    // destructor can both call it.
    void trennen()
    {
        if (!m_stream)
            return;
        // Callbacks go first; otherwise the disconnect below would reach zustand() and report a
        // wanted end as a break.
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        // A pending answer would call zeitDa() with this object, so it is cancelled before the
        // reference is dropped.
        if (m_zeitAnfrage) {
            pa_operation_cancel(m_zeitAnfrage);
            pa_operation_unref(m_zeitAnfrage);
            m_zeitAnfrage = nullptr;
        }
        // A stream that failed or was not connected has nothing to disconnect; its reference is
        // dropped in either case.
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY || pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

private:
    static void zustand(pa_stream* stream, void* selbst)
    {
        auto* self = static_cast<PulseAufnahmeStrom*>(selbst);
        // Signals every change, as laeuftAn() may be waiting for it.
        signalisieren(self->m_loop);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (!self->m_laeuft || (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED))
            return;
        // Cleared before the callback, so the end is reported once.
        self->m_laeuft = false;
        if (self->m_abbruch)
            self->m_abbruch(pa_context_errno(pa_stream_get_context(stream)));
    }

    // With a fresh timing of the server, after the first data arrived: how
    // many seconds ago the first frame held back was captured. Negative for
    // the monitor of an output that renders ahead of what it plays. The
    // interpolated timing would lag for up to a second after the start.
    double alterDesErstenFrames(pa_stream* stream, bool frisch) const
    {
        // m_vorrat counts samples of all channels: 9600 floats in stereo at 48000 Hz are 4800
        // frames, or 0.1 s.
        const double vorrat = double(m_vorrat.size()) / double(m_kanaele) / double(m_rate);
        pa_usec_t latenz = 0;
        int negativ = 0;
        const pa_timing_info* zeit = pa_stream_get_timing_info(stream);
        if (!frisch || !zeit || pa_stream_get_latency(stream, &latenz, &negativ) != 0)
            return vorrat; // no timing: at least the data held back are that old
        // The latency is that of the next unread frame when the server answered.
        const double naechster = negativ ? -double(latenz) / 1e6 : double(latenz) / 1e6;
        // The latency belongs to the moment of the server's timestamp, so the time passed since is
        // added, then the length of the data held back before that frame. 30 ms latency, 2 ms age
        // and 100 ms held back give 0.132 s; a negative latency of 50 ms with 2 ms and 10 ms gives
        // -0.038 s.
        return naechster + double(pa_timeval_age(&zeit->timestamp)) / 1e6 + vorrat;
    }

    void ausliefern(const float* daten, qint64 frames)
    {
        // m_beginn doubles as the state: while it is set the start has not been reported; zeitDa()
        // clears it and data then pass straight through.
        if (!m_beginn) {
            m_daten(daten, frames);
            return;
        }
        // Held back until the stream's timing tells where the first frame belongs.
        m_vorrat.insert(m_vorrat.end(), daten, daten + frames * m_kanaele);
    }

    static void zeitDa(pa_stream* stream, int erfolg, void* selbst)
    {
        auto* self = static_cast<PulseAufnahmeStrom*>(selbst);
        // The answer has come, so the reference goes here and trennen() finds nothing left to
        // cancel.
        if (self->m_zeitAnfrage) {
            pa_operation_unref(self->m_zeitAnfrage);
            self->m_zeitAnfrage = nullptr;
        }
        if (!self->m_beginn)
            return;
        // The start is reported before the data held back, so the receiver can place the first
        // frame. Without a valid timing the age is just the length of those data.
        self->m_beginn(self->alterDesErstenFrames(stream, erfolg != 0));
        self->m_beginn = nullptr;
        std::vector<float> vorrat;
        // Moves the data into a local vector, which frees their memory at the end; the stream does
        // not need the buffer again.
        vorrat.swap(self->m_vorrat);
        if (!vorrat.empty())
            self->m_daten(vorrat.data(), qint64(vorrat.size()) / self->m_kanaele);
    }

    static void lesbar(pa_stream* stream, size_t, void* selbst)
    {
        auto* self = static_cast<PulseAufnahmeStrom*>(selbst);
        const qint64 frameBytes = qint64(self->m_kanaele) * qint64(sizeof(float));
        // Asked once, with the first data. The answer arrives through zeitDa() in a later turn of
        // the loop, and until then ausliefern() collects.
        if (self->m_beginn && !self->m_zeitAngefragt) {
            self->m_zeitAngefragt = true;
            self->m_zeitAnfrage = pa_stream_update_timing_info(stream, &zeitDa, self);
            // No request could be made, so the start is reported at once; nothing is held back
            // yet, which makes the age 0.
            if (!self->m_zeitAnfrage)
                zeitDa(stream, 0, self);
        }
        // Takes everything that is ready, since one call may stand for several fragments.
        while (pa_stream_readable_size(stream) > 0) {
            const void* daten = nullptr;
            size_t bytes = 0;
            // With 0 bytes the buffer is empty and there is no fragment to drop.
            if (pa_stream_peek(stream, &daten, &bytes) < 0 || bytes == 0)
                return;
            const qint64 frames = qint64(bytes) / frameBytes;
            if (daten) {
                self->ausliefern(static_cast<const float*>(daten), frames);
            } else {
                // A hole in the server's buffer: keep the track's length with silence.
                self->m_stille.assign(std::size_t(frames * self->m_kanaele), 0.0f);
                self->ausliefern(self->m_stille.data(), frames);
            }
            // Moves on to the next fragment; without it the next peek would return the same one.
            // Holes must be dropped too.
            pa_stream_drop(stream);
        }
    }

    // Borrowed from the connection, which frees it; the stream must be gone before that.
    pa_threaded_mainloop* m_loop;
    pa_stream* m_stream = nullptr;
    int m_rate;
    int m_kanaele;
    AudioModul::Daten m_daten;
    AudioModul::Abbruch m_abbruch;
    AudioModul::Beginn m_beginn;
    bool m_laeuft = false; // set once the stream ran; its end is then reported
    // Kept as a member so that holes reuse its memory.
    std::vector<float> m_stille;
    bool m_zeitAngefragt = false;
    pa_operation* m_zeitAnfrage = nullptr;
    std::vector<float> m_vorrat; // the first data, until the timing has come
};

// Playback on the default output. When the server has room, schreibbar() pulls samples from
// m_fuellen; once that yields nothing, the rest is played out and m_fertig is called. Both
// callbacks run on the loop thread with the lock held, so they hold up the program's other streams
// while they work.
class PulseWiedergabeStrom final : public AudioModul::Wiedergabe {
public:
    PulseWiedergabeStrom(pa_threaded_mainloop* loop, int kanaele, AudioModul::Fuellen fuellen, AudioModul::Fertig fertig)
        : m_loop(loop), m_kanaele(kanaele), m_fuellen(std::move(fuellen)), m_fertig(std::move(fertig))
    {
    }
    ~PulseWiedergabeStrom() override
    {
        // Keeps schreibbar() from running while the stream is taken down.
        Sperre sperre(m_loop);
        trennen();
    }

    // With the lock held: false when the stream does not run.
    bool verbinden(pa_context* context, int rate)
    {
        const pa_sample_spec format = floatFormat(rate, m_kanaele);
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        // A fifth of a second: 48000 Hz stereo gives 9600 * 2 * 4 = 76800 bytes. It bounds how far
        // the data handed over run ahead of what is heard. The fields set to -1 take the server's
        // defaults.
        attr.tlength = uint32_t(rate / 5 * m_kanaele * int(sizeof(float)));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        m_stream = pa_stream_new(context, "Kontorix-Wiedergabe", &format, nullptr);
        if (!m_stream)
            return false;
        // Gets the loop instead of this object, because a change of state needs no more than a
        // signal here.
        pa_stream_set_state_callback(m_stream, &zustand, m_loop);
        pa_stream_set_write_callback(m_stream, &schreibbar, this);
        // No device name means the server's default output. The write callback can already run
        // while laeuftAn() waits, so m_fuellen must be ready before this call.
        return pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) >= 0
            && laeuftAn(m_loop, m_stream);
    }

    void anhalten(bool an) override
    {
        Sperre sperre(m_loop);
        // Corking pauses the stream and keeps its buffer. The result is not waited for, so the
        // reference is dropped right away; the request goes on without it.
        if (pa_operation* op = pa_stream_cork(m_stream, an ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }

    void leeren() override
    {
        Sperre sperre(m_loop);
        // Allows m_fuellen to be asked again, as after a jump back from the end; while the flag is
        // set schreibbar() returns at once.
        m_eof = false;
        if (pa_operation* op = pa_stream_flush(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }

    void trennen()
    {
        if (!m_stream)
            return;
        // As in the recording, callbacks are removed first so that none runs during the
        // disconnect.
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

private:
    static void zustand(pa_stream*, void* loop) { signalisieren(static_cast<pa_threaded_mainloop*>(loop)); }

    static void schreibbar(pa_stream* stream, size_t bytes, void* selbst)
    {
        auto* self = static_cast<PulseWiedergabeStrom*>(selbst);
        if (self->m_eof)
            return;
        // The server says how many bytes it wants: 7680 bytes in stereo are 7680 / 8 = 960 frames.
        const qint64 frames = qint64(bytes) / (self->m_kanaele * qint64(sizeof(float)));
        self->m_puffer.resize(std::size_t(frames * self->m_kanaele));
        const qint64 gelesen = self->m_fuellen(self->m_puffer.data(), frames);
        // A short read is written as it is; the end is recognised by a read that yields no frames.
        if (gelesen > 0) {
            pa_stream_write(stream, self->m_puffer.data(), std::size_t(gelesen * self->m_kanaele) * sizeof(float),
                            nullptr, 0, PA_SEEK_RELATIVE);
            return;
        }
        // Set before draining, so that further requests do not ask the source again. The drain
        // finishes when the buffer has been played, and m_fertig is then called whatever its
        // result.
        self->m_eof = true;
        pa_operation* op = pa_stream_drain(
            stream, [](pa_stream*, int, void* s) { static_cast<PulseWiedergabeStrom*>(s)->m_fertig(); }, self);
        if (op)
            pa_operation_unref(op);
    }

    pa_threaded_mainloop* m_loop;
    pa_stream* m_stream = nullptr;
    int m_kanaele;
    AudioModul::Fuellen m_fuellen;
    AudioModul::Fertig m_fertig;
    std::vector<float> m_puffer;
    bool m_eof = false;
};

// The result of a query and the loop to signal. It lives on the stack of the method that waits,
// and reaches the callback as a plain pointer because a lambda passed to a C function cannot
// capture anything.
struct ServerNamen {
    pa_threaded_mainloop* loop;
    QString ausgabe;
    QString eingang;
};

struct QuellenListe {
    pa_threaded_mainloop* loop;
    std::vector<AudioModul::Quelle> quellen;
};

// monitor stays empty when the output is unknown or the query fails.
struct MonitorSuche {
    pa_threaded_mainloop* loop;
    std::optional<QString> monitor;
};

// One connection to the sound server. It owns loop and context, while the streams it hands out
// borrow the loop, so they must be destroyed before it.
class PulseVerbindungImModul final : public AudioModul::Verbindung {
public:
    PulseVerbindungImModul(pa_threaded_mainloop* loop, pa_context* context) : m_loop(loop), m_context(context) {}
    ~PulseVerbindungImModul() override { aufraeumen(m_loop, m_context); }

    // Static because a failed connection attempt is taken down the same way before an object
    // exists. Must be called without the lock.
    static void aufraeumen(pa_threaded_mainloop* loop, pa_context* context)
    {
        if (context) {
            pa_threaded_mainloop_lock(loop);
            // Removed first, so that the disconnect no longer calls back.
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_threaded_mainloop_unlock(loop);
        }
        // Waits for the loop thread to end, which needs the lock to be free. After that nothing
        // else uses the context, so it can be released without the lock, and the loop, whose API
        // it uses, goes last.
        pa_threaded_mainloop_stop(loop);
        if (context)
            pa_context_unref(context);
        pa_threaded_mainloop_free(loop);
    }

    void sperren() override { pa_threaded_mainloop_lock(m_loop); }
    void entsperren() override { pa_threaded_mainloop_unlock(m_loop); }
    int letzterFehler() const override { return pa_context_errno(m_context); }

    std::pair<QString, QString> standardNamen() override
    {
        // Output first, then input; both stay empty if the server gives no answer.
        ServerNamen namen{m_loop, {}, {}};
        Sperre sperre(m_loop);
        warte(m_loop, pa_context_get_server_info(
                          m_context,
                          [](pa_context*, const pa_server_info* info, void* daten) {
                              auto* n = static_cast<ServerNamen*>(daten);
                              if (info) {
                                  // The server may have no default device; the name is then null
                                  // and becomes an empty string.
                                  n->ausgabe = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
                                  n->eingang = QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
                              }
                              signalisieren(n->loop);
                          },
                          &namen));
        return {namen.ausgabe, namen.eingang};
    }

    std::optional<QString> monitorVon(const QString& ausgabe) override
    {
        MonitorSuche suche{m_loop, std::nullopt};
        const QByteArray name = ausgabe.toUtf8();
        Sperre sperre(m_loop);
        warte(m_loop, pa_context_get_sink_info_by_name(
                          m_context, name.constData(),
                          [](pa_context*, const pa_sink_info* info, int eol, void* daten) {
                              auto* s = static_cast<MonitorSuche*>(daten);
                              // Called once with the output and once more with eol set, or with
                              // eol alone on an error such as an unknown name. The waiter is woken
                              // at that last call.
                              if (info && info->monitor_source_name)
                                  s->monitor = QString::fromUtf8(info->monitor_source_name);
                              if (eol != 0)
                                  signalisieren(s->loop);
                          },
                          &suche));
        return suche.monitor;
    }

    std::vector<AudioModul::Quelle> quellen() override
    {
        QuellenListe liste{m_loop, {}};
        Sperre sperre(m_loop);
        warte(m_loop, pa_context_get_source_info_list(
                          m_context,
                          [](pa_context*, const pa_source_info* info, int eol, void* daten) {
                              auto* l = static_cast<QuellenListe*>(daten);
                              // Called once per source, then a last time with eol set and no
                              // source; a failure part way returns the sources gathered so far.
                              if (info && eol == 0)
                                  l->quellen.push_back(quelle(*info));
                              if (eol != 0)
                                  signalisieren(l->loop);
                          },
                          &liste));
        return liste.quellen;
    }

    std::unique_ptr<AudioModul::Aufnahme> aufnahme(const QString& quelle, int rate, int kanaele, int blockFrames,
                                                   AudioModul::Daten daten, AudioModul::Abbruch abbruch,
                                                   AudioModul::Beginn beginn, bool* angelegt) override
    {
        auto strom = std::make_unique<PulseAufnahmeStrom>(m_loop, rate, kanaele, std::move(daten), std::move(abbruch),
                                                          std::move(beginn));
        // Declared after strom and therefore released before it: when nullptr is returned, the
        // destructor of strom takes the lock itself.
        Sperre sperre(m_loop);
        if (!strom->verbinden(m_context, quelle, blockFrames, angelegt)) {
            // Done under the same lock, so that no callback runs between the failure and the
            // removal.
            strom->trennen();
            return nullptr;
        }
        return strom;
    }

    std::unique_ptr<AudioModul::Wiedergabe> wiedergabe(int rate, int kanaele, AudioModul::Fuellen fuellen,
                                                       AudioModul::Fertig fertig) override
    {
        auto strom = std::make_unique<PulseWiedergabeStrom>(m_loop, kanaele, std::move(fuellen), std::move(fertig));
        // Same order as in aufnahme(): the lock is released before strom can be destroyed.
        Sperre sperre(m_loop);
        if (!strom->verbinden(m_context, rate)) {
            strom->trennen();
            return nullptr;
        }
        return strom;
    }

private:
    static AudioModul::Quelle quelle(const pa_source_info& info)
    {
        AudioModul::Quelle q;
        q.name = QString::fromUtf8(info.name);
        // A source without a description is shown by its name.
        q.beschreibung = QString::fromUtf8(info.description ? info.description : info.name);
        q.hardware = (info.flags & PA_SOURCE_HARDWARE) != 0;
        // A monitor records what an output plays; for a real input the index is invalid.
        q.monitor = info.monitor_of_sink != PA_INVALID_INDEX;
        const char* driver = info.driver ? info.driver : "";
        const char* master = pa_proplist_gets(info.proplist, "device.master_device");
        // Set for echo-cancelling sources alone, and names the microphone behind them; other
        // drivers may carry the same property and are passed over.
        if (QByteArray(driver).contains("echo-cancel") && master)
            q.echoMaster = QString::fromUtf8(master);
        q.rate = int(info.sample_spec.rate);
        q.kanaele = int(info.sample_spec.channels);
        return q;
    }

    pa_threaded_mainloop* m_loop;
    pa_context* m_context;
};

// Creates files, resamplers and connections, each owned by the caller. It keeps no state of its
// own; failures come back as nullptr, with a reason in the out parameters where there are any.
class Bibliotheken final : public AudioModul {
public:
    std::unique_ptr<Datei> dateiSchreiben(const QByteArray& pfad, bool cafFloat, int rate, int kanaele, int* fehler) override
    {
        // Zeroed so that the fields not set below hold no chance values.
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = kanaele;
        // Little-endian floats: the machine's own order, so tracks are written and read without byte swaps.
        info.format = cafFloat ? (SF_FORMAT_CAF | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // No handle exists after a failure, so the error is read with a null handle.
        SNDFILE* datei = sf_open(pfad.constData(), SFM_WRITE, &info);
        if (!datei) {
            *fehler = sf_error(nullptr);
            return nullptr;
        }
        // Float samples beyond full scale are clipped rather than wrapped when written as integers.
        sf_command(datei, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        // A track stays readable up to its last block if the program ends abruptly.
        if (cafFloat)
            sf_command(datei, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
        return std::make_unique<SndDatei>(datei, true);
    }

    std::unique_ptr<Datei> dateiLesen(const QByteArray& pfad, DateiInfo* info, int* fehler) override
    {
        // libsndfile expects the format to be 0 when opening for reading and fills in the rest.
        // info is written on success only, fehler on failure only.
        SF_INFO sf{};
        SNDFILE* datei = sf_open(pfad.constData(), SFM_READ, &sf);
        if (!datei) {
            *fehler = sf_error(nullptr);
            return nullptr;
        }
        *info = {sf.samplerate, sf.channels, sf.frames};
        return std::make_unique<SndDatei>(datei, false);
    }

    std::unique_ptr<Wandler> wandler(double vonRate, double nachRate) override
    {
        // Float samples in and out, one channel: stereo needs a resampler per channel or a mixdown
        // before.
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t qualitaet = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t fehler = nullptr;
        soxr_t soxr = soxr_create(vonRate, nachRate, 1, &fehler, &io, &qualitaet, nullptr);
        if (fehler || !soxr) {
            if (soxr)
                soxr_delete(soxr);
            return nullptr;
        }
        return std::make_unique<SoxrWandler>(soxr);
    }

    // Two kinds of failure: grund gets a text when loop, context or thread cannot be made,
    // paFehler a PulseAudio error number when the server refuses or is lost.
    std::unique_ptr<Verbindung> verbinden(const char* clientName, QString* grund, int* paFehler) override
    {
        pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
        if (!loop) {
            *grund = QStringLiteral("kein Ereignisthread");
            return nullptr;
        }
        pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), clientName);
        if (!context) {
            // Without a context and a running thread, freeing the loop is all there is to undo.
            pa_threaded_mainloop_free(loop);
            *grund = QStringLiteral("kein Kontext");
            return nullptr;
        }
        // Wakes the wait below whenever the state of the connection changes.
        pa_context_set_state_callback(context, [](pa_context*, void* l) { signalisieren(static_cast<pa_threaded_mainloop*>(l)); },
                                      loop);
        // Taken before the thread starts, so no change can slip in between reading the state and
        // waiting for the next one.
        pa_threaded_mainloop_lock(loop);
        bool gut = false;
        // The connection is made without starting a server that is not running; this then counts
        // as a failure.
        if (pa_threaded_mainloop_start(loop) < 0) {
            *grund = QStringLiteral("Ereignisthread startet nicht");
        } else if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            *paFehler = pa_context_errno(context);
        } else {
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(context);
                if (state == PA_CONTEXT_READY) {
                    gut = true;
                    break;
                }
                // Failed or terminated: the state will not become ready, so waiting on would not
                // end.
                if (!PA_CONTEXT_IS_GOOD(state)) {
                    *paFehler = pa_context_errno(context);
                    break;
                }
                pa_threaded_mainloop_wait(loop);
            }
        }
        // aufraeumen() takes the lock itself and stops the thread, which must not happen with the
        // lock held here.
        pa_threaded_mainloop_unlock(loop);
        if (!gut) {
            PulseVerbindungImModul::aufraeumen(loop, context);
            return nullptr;
        }
        // From here on the connection object owns loop and context and takes them down.
        return std::make_unique<PulseVerbindungImModul>(loop, context);
    }
};

} // namespace

} // namespace kx

// C linkage keeps the name unmangled, so the program can look it up in the loaded module; the
// visibility keeps it exported even if the build hides symbols by default.
extern "C" __attribute__((visibility("default"))) kx::AudioModul* kx_audiomodul()
{
    // Made at the first call and shared by all callers, who must not delete it. Its code lies in
    // this module, so the module must stay loaded while the object or anything it made is in use.
    static kx::Bibliotheken bibliotheken;
    return &bibliotheken;
}

// A lookup by name knows no types, so the build checks here that the function matches the pointer
// type the caller converts to.
static_assert(std::is_same_v<decltype(&kx_audiomodul), kx::AudioModul::Eintrag>);
