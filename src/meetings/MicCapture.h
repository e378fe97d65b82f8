#pragma once

#include "meetings/AufnahmeZeitachse.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QTimer;

namespace kx {

class AudioDatei;
class PulseAufnahme;
class PulseVerbindung;

// Records the chosen microphone into the microphone track (mic.caf) of a
// meeting folder. Mute and pause stop the stream; the muted time is written
// as silence so the track keeps the length of the system track. Voice
// processing is an echo-cancel source of the sound server whose master is
// the chosen device, where one exists; a watchdog falls back to the plain
// device when it delivers no signal and remembers that per device.
class MicCapture {
public:
    // Rate and channels of the microphone track; the server converts to them.
    static constexpr int rate = 48000;
    static constexpr int kanaele = 1;

    MicCapture();
    ~MicCapture();
    MicCapture(const MicCapture&) = delete;
    MicCapture& operator=(const MicCapture&) = delete;

    // Starts capturing into `url` from the source named `deviceUID` (empty:
    // the default input). Throws the error of the last engine start.
    void start(const QString& url, const QString& deviceUID);
    // The same with the device's "vpBroken:" default read by the caller on
    // the main thread (the recorder starts the capture on the thread pool),
    // and the time the track's first frame stands for (by default the call's).
    void start(const QString& url, const QString& deviceUID, bool vpKaputt,
               const std::optional<QDateTime>& beginn = std::nullopt);
    // Ends the recording's capture, appends the owed silence and closes the file.
    void stop();
    void setzeStumm(bool an);
    void setzePause(bool an);
    // The same at a moment the caller took, so that the system track's pause
    // is the same span however long the microphone takes to stop or restart.
    void setzePause(bool an, const QDateTime& jetzt);

    // Receives the peak of every captured block, on the sound server's thread.
    std::function<void(float)> onPeak;
    // The capture ended by itself, on the sound server's thread: the German
    // reason, and whether only the microphone went away (the device was
    // removed) rather than the server or the disk. Called once per recording;
    // the microphone stays off until the next start.
    std::function<void(const QString& grund, bool nurMikrofon)> onAbbruch;

    bool usingVP() const { return m_usingVP; }
    qint64 buffersDelivered() const { return m_buffers; }
    float maxPeakSeen() const { return m_maxPeak; }
    std::optional<QString> lastError() const;

    // The user default that marks voice processing as broken on a device.
    static QString vpBrokenKey(const QString& deviceUID);
    // Whether the sound server can be reached (the counterpart of a granted
    // microphone permission).
    static bool zugriff();
    // The device's "vpBroken:" default; call on the main thread.
    static bool vpKaputt(const QString& deviceUID);

private:
    struct Format {
        int rate = 0;
        int kanaele = 0;
    };

    void startEngine(bool voiceProcessing);
    void stopEngine();
    void neuStarten();
    void amStromBeginn(double pausiertSek, double alterSek);
    void stilleBis(double sekunde);
    double sekundenSeitStart() const;
    void stilleAnhaengen(double sekunden);
    void watchdog();
    void tap(const float* interleaved, qint64 frames);
    void abbruch(const QString& grund, bool nurMikrofon);
    void setzeLastError(const QString& text);
    QString eingang(bool voiceProcessing);

    mutable std::mutex m_mutex; // one operation at a time (the watchdog runs on the main thread)
    std::unique_ptr<PulseVerbindung> m_verbindung;
    std::unique_ptr<PulseAufnahme> m_engine;
    std::unique_ptr<AudioDatei> m_file;
    QString m_url;
    QString m_deviceUID;
    std::atomic<bool> m_usingVP = false;
    std::atomic<qint64> m_buffers = 0;
    std::atomic<float> m_maxPeak = 0.0f;
    std::optional<QString> m_lastError;
    bool m_stopped = false;
    std::unique_ptr<QTimer> m_watchdogTimer;
    std::optional<Format> m_dateiFormat;
    std::optional<QDateTime> m_startZeit;
    AufnahmeZeitachse m_zeitachse;
    std::optional<QDateTime> m_pauseSeit;
    double m_pausiertSek = 0.0; // paused time of this recording, left out of the gap fill
    std::atomic<bool> m_lueckeOffen = false; // a restart whose stream has not delivered yet
    bool m_hoert = false;
    qint64 m_ueberspringen = 0; // frames of the stream's start that the track already covers (its loop thread)
    std::atomic<bool> m_verloren = false; // the stream or the track failed: no restart in this recording
};

} // namespace kx
