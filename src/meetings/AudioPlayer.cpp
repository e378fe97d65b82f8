#include "meetings/AudioPlayer.h"

#include "meetings/AudioDatei.h"
#include "meetings/PulseVerbindung.h"

#include <QFileInfo>
#include <QSet>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace kx {

namespace {

QSet<AudioPlayer*>& allePlayer()
{
    static QSet<AudioPlayer*> alle;
    return alle;
}

bool& wiedergabeGesperrt()
{
    static bool gesperrt = false;
    return gesperrt;
}

} // namespace

// The decoded file and, while it plays or is paused, its playback stream.
class AudioPlayer::Wiedergabe {
public:
    explicit Wiedergabe(std::unique_ptr<AudioDatei> datei) : m_datei(std::move(datei)) {}
    ~Wiedergabe() { schliessen(); }

    double laenge() const { return m_datei->rate() > 0 ? double(m_datei->laenge()) / m_datei->rate() : 0.0; }
    double position() const { return double(m_position.load()) / std::max(1, m_datei->rate()); }
    bool amEnde() const { return m_fertig; }
    bool laeuft() const { return m_stream != nullptr && !m_pausiert; }

    // Starts or resumes; false when the sound server cannot play.
    bool spielen()
    {
        if (m_stream) {
            PulseVerbindung::Sperre sperre(*m_verbindung);
            pa_operation* op = pa_stream_cork(m_stream, 0, nullptr, nullptr);
            if (op)
                pa_operation_unref(op);
            m_pausiert = false;
            return true;
        }
        try {
            m_verbindung = std::make_unique<PulseVerbindung>("Kontorix-Wiedergabe");
        } catch (const std::exception&) {
            return false;
        }
        const int rate = m_datei->rate();
        const int kanaele = m_datei->kanaele();
        const pa_sample_spec format = PulseVerbindung::floatFormat(rate, kanaele);
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(rate / 5 * kanaele * int(sizeof(float)));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        PulseVerbindung::Sperre sperre(*m_verbindung);
        m_stream = pa_stream_new(m_verbindung->context(), "Kontorix-Wiedergabe", &format, nullptr);
        if (!m_stream)
            return false;
        m_fertig = false;
        m_eof = false;
        m_pausiert = false;
        pa_stream_set_state_callback(m_stream, &signalisieren, m_verbindung->loop());
        pa_stream_set_write_callback(m_stream, &schreibbar, this);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            return trennen(), false;
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state))
                return trennen(), false;
            pa_threaded_mainloop_wait(m_verbindung->loop());
        }
    }

    void pausieren()
    {
        if (!m_stream)
            return;
        PulseVerbindung::Sperre sperre(*m_verbindung);
        pa_operation* op = pa_stream_cork(m_stream, 1, nullptr, nullptr);
        if (op)
            pa_operation_unref(op);
        m_pausiert = true;
    }

    void springen(double sekunden)
    {
        const qint64 frame = std::clamp<qint64>(qint64(sekunden * m_datei->rate()), 0, m_datei->laenge());
        if (!m_stream) {
            m_datei->springe(frame);
            m_position = frame;
            return;
        }
        PulseVerbindung::Sperre sperre(*m_verbindung);
        m_datei->springe(frame);
        m_position = frame;
        m_eof = false;
        pa_operation* op = pa_stream_flush(m_stream, nullptr, nullptr);
        if (op)
            pa_operation_unref(op);
    }

    // After the end of the file: the stream goes, the file stays loaded at its start.
    void zurueckspulen()
    {
        schliessen();
        m_datei->springe(0);
        m_position = 0;
        m_fertig = false;
    }

    void schliessen()
    {
        if (m_verbindung) {
            PulseVerbindung::Sperre sperre(*m_verbindung);
            trennen();
        }
        m_verbindung.reset();
    }

private:
    static void signalisieren(pa_stream*, void* loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    static void schreibbar(pa_stream* stream, size_t bytes, void* selbst)
    {
        auto* self = static_cast<Wiedergabe*>(selbst);
        if (self->m_eof)
            return;
        const int kanaele = self->m_datei->kanaele();
        const qint64 frames = qint64(bytes) / (kanaele * qint64(sizeof(float)));
        self->m_puffer.resize(std::size_t(frames * kanaele));
        const qint64 gelesen = self->m_datei->lese(self->m_puffer.data(), frames);
        if (gelesen > 0) {
            pa_stream_write(stream, self->m_puffer.data(), std::size_t(gelesen * kanaele) * sizeof(float), nullptr, 0,
                            PA_SEEK_RELATIVE);
            self->m_position += gelesen;
            return;
        }
        self->m_eof = true;
        pa_operation* op = pa_stream_drain(
            stream, [](pa_stream*, int, void* s) { static_cast<Wiedergabe*>(s)->m_fertig = true; }, self);
        if (op)
            pa_operation_unref(op);
    }

    void trennen()
    {
        if (!m_stream)
            return;
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    std::unique_ptr<AudioDatei> m_datei;
    std::unique_ptr<PulseVerbindung> m_verbindung;
    pa_stream* m_stream = nullptr;
    std::vector<float> m_puffer;
    std::atomic<qint64> m_position = 0;
    std::atomic<bool> m_fertig = false;
    bool m_eof = false;
    bool m_pausiert = false;
};

AudioPlayer::AudioPlayer(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &AudioPlayer::tick);
    allePlayer().insert(this);
}

AudioPlayer::~AudioPlayer()
{
    allePlayer().remove(this);
}

void AudioPlayer::aufnahmeLaeuft(bool laeuft)
{
    wiedergabeGesperrt() = laeuft;
    if (!laeuft)
        return;
    for (AudioPlayer* player : allePlayer())
        player->pausieren();
}

void AudioPlayer::load(const QString& path)
{
    if (m_loadedURL == path && m_player)
        return;
    stop();
    std::unique_ptr<AudioDatei> datei = QFileInfo(path).isFile() ? AudioDatei::lesen(path) : nullptr;
    if (!datei)
        return;
    m_player = std::make_unique<Wiedergabe>(std::move(datei));
    m_loadedURL = path;
    const double laenge = m_player->laenge();
    setDuration(std::isfinite(laenge) ? laenge : 0.0);
    setCurrentTimeValue(0.0);
}

void AudioPlayer::toggle(const QString& path)
{
    load(path);
    if (!m_player)
        return;
    if (m_isPlaying) {
        pausieren();
        return;
    }
    if (wiedergabeGesperrt() || !m_player->spielen())
        return;
    setIsPlaying(true);
    m_timer.start();
}

void AudioPlayer::pausieren()
{
    if (!m_player || !m_isPlaying)
        return;
    m_player->pausieren();
    setIsPlaying(false);
    m_timer.stop();
}

void AudioPlayer::stop()
{
    m_player.reset();
    m_loadedURL.reset();
    setIsPlaying(false);
    setCurrentTimeValue(0.0);
    setDuration(0.0);
    m_timer.stop();
}

void AudioPlayer::setCurrentTime(double sekunden)
{
    if (m_player)
        m_player->springen(sekunden);
    setCurrentTimeValue(sekunden);
}

void AudioPlayer::tick()
{
    if (!m_player)
        return;
    setCurrentTimeValue(m_player->position());
    if (!m_player->amEnde())
        return;
    m_player->zurueckspulen();
    setIsPlaying(false);
    setCurrentTimeValue(0.0);
    m_timer.stop();
}

void AudioPlayer::setIsPlaying(bool on)
{
    if (m_isPlaying == on)
        return;
    m_isPlaying = on;
    Q_EMIT isPlayingChanged(on);
}

void AudioPlayer::setCurrentTimeValue(double t)
{
    if (m_currentTime == t)
        return;
    m_currentTime = t;
    Q_EMIT currentTimeChanged(t);
}

void AudioPlayer::setDuration(double d)
{
    if (m_duration == d)
        return;
    m_duration = d;
    Q_EMIT durationChanged(d);
}

} // namespace kx
