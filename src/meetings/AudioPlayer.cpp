/*
 * Plays one loaded file through a stream that pulls its samples. toggle() loads the file and
 * starts the inner Wiedergabe, whose fill callback decodes on the connection's loop thread and
 * counts the frames. The timer's tick() polls that count and the end flag and publishes both
 * through the change-only setters. A static set of players and a static lock flag let
 * aufnahmeLaeuft() pause every player and refuse new starts.
 */
#include "meetings/AudioPlayer.h"

#include "meetings/AudioDatei.h"
#include "meetings/PulseVerbindung.h"

#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <cmath>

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
    // Closing here ends the callbacks while all members still exist; m_position and m_fertig,
    // which they write, would otherwise be destroyed before m_stream.
    ~Wiedergabe() { schliessen(); }

    double laenge() const { return m_datei->rate() > 0 ? double(m_datei->laenge()) / m_datei->rate() : 0.0; }
    // Counts the frames handed to the stream: 88200 frames at a rate of 44100 give 2.0 s. The
    // lower bound of 1 avoids a division by zero.
    double position() const { return double(m_position.load()) / std::max(1, m_datei->rate()); }
    bool amEnde() const { return m_fertig; }
    bool laeuft() const { return m_stream != nullptr && !m_pausiert; }

    // Starts or resumes; false when the sound server cannot play.
    bool spielen()
    {
        // An existing stream was only paused, so it resumes without a new connection and keeps its
        // position.
        if (m_stream) {
            m_stream->anhalten(false);
            m_pausiert = false;
            return true;
        }
        try {
            m_verbindung = std::make_unique<PulseVerbindung>("Kontorix-Wiedergabe");
        } catch (const std::exception&) {
            return false;
        }
        // Reset before the stream exists, because its callbacks may run on the loop thread as soon
        // as it is made.
        m_fertig = false;
        m_pausiert = false;
        // Both run on the connection's loop thread, holding its lock.
        auto fuellen = [this](float* puffer, qint64 frames) {
            const qint64 gelesen = m_datei->lese(puffer, frames);
            if (gelesen > 0)
                m_position += gelesen;
            return gelesen;
        };
        m_stream = m_verbindung->modul().wiedergabe(m_datei->rate(), m_datei->kanaele(), fuellen, [this] { m_fertig = true; });
        return m_stream != nullptr;
    }

    void pausieren()
    {
        if (!m_stream)
            return;
        m_stream->anhalten(true);
        m_pausiert = true;
    }

    // False when the file cannot move there: it plays on where it was.
    [[nodiscard]] bool springen(double sekunden)
    {
        // A time before the start becomes frame 0 and one past the end the file's length; 2.5 s at
        // 48000 is frame 120000.
        const qint64 frame = std::clamp<qint64>(qint64(sekunden * m_datei->rate()), 0, m_datei->laenge());
        if (!m_stream) {
            if (!m_datei->springe(frame))
                return false;
            m_position = frame;
            return true;
        }
        // The lock keeps the fill callback out until the file, the counter and the stream's buffer
        // agree. Otherwise a block read at the old place could be added to the new position.
        PulseVerbindung::Sperre sperre(*m_verbindung);
        if (!m_datei->springe(frame))
            return false;
        m_position = frame;
        m_stream->leeren();
        return true;
    }

    // After the end of the file: the stream goes, the file stays loaded at
    // its start; false when it cannot go back there.
    [[nodiscard]] bool zurueckspulen()
    {
        // Closing first ends the callbacks, so the file can be moved without the lock.
        schliessen();
        if (!m_datei->springe(0))
            return false;
        m_position = 0;
        m_fertig = false;
        return true;
    }

    void schliessen()
    {
        // The stream goes before the connection whose loop thread serves it.
        m_stream.reset();
        m_verbindung.reset();
    }

private:
    std::unique_ptr<AudioDatei> m_datei;
    std::unique_ptr<PulseVerbindung> m_verbindung;
    std::unique_ptr<AudioModul::Wiedergabe> m_stream;
    // Atomic because the loop thread writes both this and m_fertig while the player's thread reads
    // them; m_pausiert is touched by the player's thread alone.
    std::atomic<qint64> m_position = 0;
    std::atomic<bool> m_fertig = false;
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
    // Set before the pausing, so toggle() already refuses a start. Clearing it resumes nothing;
    // the user has to press play again.
    wiedergabeGesperrt() = laeuft;
    if (!laeuft)
        return;
    for (AudioPlayer* player : allePlayer())
        player->pausieren();
}

void AudioPlayer::load(const QString& path)
{
    // The same file stays loaded with its position, which is what lets toggle() pause and resume
    // it.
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
    // The lock flag is tested first, so no connection is opened while a recording runs.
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
    if (m_player && !m_player->springen(sekunden))
        return;
    setCurrentTimeValue(sekunden);
}

void AudioPlayer::tick()
{
    if (!m_player)
        return;
    setCurrentTimeValue(m_player->position());
    if (!m_player->amEnde())
        return;
    // A file that cannot go back to its start is opened afresh at the next play.
    if (!m_player->zurueckspulen())
        return stop();
    setIsPlaying(false);
    setCurrentTimeValue(0.0);
    m_timer.stop();
}

void AudioPlayer::setIsPlaying(bool on)
{
    if (m_isPlaying == on)
        return;
    // Stored before the signal, so slots that read the property back see the new value; the two
    // setters below do the same.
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
