#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace kx {

// Plays a meeting's audio file on the meeting page: libsndfile decodes, a
// playback stream of the sound server plays. Publishes whether it plays, the
// position (polled every 0.2 s while playing) and the length. While a
// recording runs every player is paused and holds back playback, because the
// recorded output would hear it.
class AudioPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    const std::optional<QString>& loadedURL() const { return m_loadedURL; }

    // Makes the file the loaded one (a readable file only); never starts playback.
    void load(const QString& path);
    // Loads the file if needed, then starts or pauses playback.
    void toggle(const QString& path);
    // Ends playback and unloads the file.
    void stop();
    // Moves the position of the loaded file (the position control, a jump to a segment).
    void setCurrentTime(double sekunden);

    // Called by the recording controller: pauses every player while a recording runs.
    static void aufnahmeLaeuft(bool laeuft);

Q_SIGNALS:
    void isPlayingChanged(bool isPlaying);
    void currentTimeChanged(double currentTime);
    void durationChanged(double duration);

private:
    class Wiedergabe;

    void tick();
    void pausieren();
    void setIsPlaying(bool on);
    void setCurrentTimeValue(double t);
    void setDuration(double d);

    std::unique_ptr<Wiedergabe> m_player;
    std::optional<QString> m_loadedURL;
    QTimer m_timer;
    bool m_isPlaying = false;
    double m_currentTime = 0.0;
    double m_duration = 0.0;
};

} // namespace kx
