#pragma once

#include "base/Clock.h"
#include "meetings/AufnahmeZeitachse.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kx {

class AudioDatei;
class MicCapture;
class PulseAufnahme;
class PulseVerbindung;

// Records one meeting into its folder as two tracks: what the computer plays
// (the monitor of the default output) into system.caf and the microphone
// into mic.caf. Publishes its flags and the input peaks every 0.1 s on the
// main thread. Start and stop do their work on the thread pool.
class Recorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(double levelMic READ levelMic NOTIFY levelMicChanged)
    Q_PROPERTY(double levelSystem READ levelSystem NOTIFY levelSystemChanged)
    Q_PROPERTY(bool stumm READ stumm NOTIFY stummChanged)
    Q_PROPERTY(bool pausiert READ pausiert NOTIFY pausiertChanged)
public:
    // The system track's format: what the output plays, converted by the server.
    static constexpr int systemRate = 48000;
    static constexpr int systemKanaele = 2;

    explicit Recorder(QObject* parent = nullptr);
    ~Recorder() override;

    bool isRecording() const { return m_isRecording; }
    double level() const { return m_level; }
    double levelMic() const { return m_levelMic; }
    double levelSystem() const { return m_levelSystem; }
    bool stumm() const { return m_stumm; }
    bool pausiert() const { return m_pausiert; }

    // Creates the folder and starts both tracks; throws when the system track
    // cannot start. A microphone that cannot start leaves mic-error.txt.
    QCoro::Task<> start(QString dir);
    // Stops both tracks and closes both files; never fails.
    QCoro::Task<> stop();
    // The same at once, on the calling thread: for quitting during a recording.
    void stopSofort();
    void setzeStumm(bool an);
    void setzePause(bool an);

    // The microphone capture (diagnostics read its counters).
    MicCapture& micCapture() { return *m_micCapture; }

Q_SIGNALS:
    void isRecordingChanged(bool isRecording);
    void levelChanged(double level);
    void levelMicChanged(double levelMic);
    void levelSystemChanged(double levelSystem);
    void stummChanged(bool stumm);
    void pausiertChanged(bool pausiert);
    // The recording broke off by itself (the sound server went away, a track
    // could not be written). What was recorded is in the tracks, and
    // aufnahme-fehler.txt in the folder says why. Once per recording.
    void unterbrochen(const QString& grund);
    // The microphone went away; the recording goes on with the system track,
    // and mic-error.txt says why.
    void mikrofonVerloren(const QString& grund);

private:
    void startBlockierend(const QString& dir, const QString& micDeviceID, bool vpKaputt);
    void stopBlockierend();
    void systemDaten(const float* interleaved, qint64 frames);
    void systemSpurAnlegen();
    void systemSchreiben(qint64 bisFrame);
    double sekundenSeitBeginn(const QDateTime& bis = Clock::now()) const;
    void pegelTick();
    void setzeLevels(double mic, double system);
    void stopVeroeffentlichen();
    // Any thread: notes the interruption in the folder and tells the main thread.
    void abbrechen(const QString& grund);
    void mikrofonWeg(const QString& grund);

    std::unique_ptr<MicCapture> m_micCapture;
    std::mutex m_ablauf; // start and stop never overlap
    std::unique_ptr<PulseVerbindung> m_verbindung;
    std::unique_ptr<PulseAufnahme> m_stream;

    std::atomic<bool> m_abgebrochen = false;
    QString m_ordner; // of the running recording; set before the streams start

    std::mutex m_lock; // guards the fields below
    std::unique_ptr<AudioDatei> m_systemFile;
    std::optional<QString> m_systemURL;
    bool m_pausiertIntern = false;
    // The system track keeps the stream's frames by the time they stand for
    // (seconds since m_beginn), not by when they arrive: data wait in the
    // stream, so a pause cuts out what was played while it lasted.
    std::optional<QDateTime> m_beginn;
    double m_systemErsterSek = 0.0; // the time of the stream's first frame
    qint64 m_systemStromFrames = 0; // frames the stream has delivered
    std::vector<AufnahmeZeitachse::Spanne> m_pausen; // the last one lasts while its end is infinite
    // Frames not yet due: a monitor delivers what the output will play a
    // moment later, and a pause begun meanwhile must still cut them out.
    std::vector<float> m_systemVorrat;
    qint64 m_vorratErster = 0; // the stream frame the held frames begin with
    float m_peakMic = 0.0f;
    float m_peakSys = 0.0f;

    QTimer m_timer;
    bool m_isRecording = false;
    double m_level = 0.0;
    double m_levelMic = 0.0;
    double m_levelSystem = 0.0;
    bool m_stumm = false;
    bool m_pausiert = false;
};

} // namespace kx
