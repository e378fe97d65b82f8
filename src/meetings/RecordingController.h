#pragma once

#include "meetings/AufnahmeAblauf.h"
#include "meetings/LevelMeter.h"
#include "meetings/Recorder.h"
#include "meetings/Transcribing.h"
#include "model/Session.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kx {

class SessionStore;

// The single controller of meeting recordings. The record bar, the record
// command, the tray popup and the meeting page all call it the same way:
// stop() while isRecording, otherwise start(). It creates the session of a
// new recording, starts the recorder, mirrors its flags and levels, and
// keeps the one status line of the pipeline. Stopping mixes the two tracks,
// transcribes the mix with the chosen engine and stores the segments; all
// of that runs off the main thread. Every member is used on the main thread.
// Where the recording stands is one AufnahmeZustand; every entry point asks
// AufnahmeAblauf's table and shows a refusal as the status line.
class RecordingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString activeSessionId READ activeSessionIdText NOTIFY activeSessionIdChanged)
    Q_PROPERTY(bool stumm READ stumm NOTIFY stummChanged)
    Q_PROPERTY(bool pausiert READ pausiert NOTIFY pausiertChanged)
    Q_PROPERTY(bool startPending READ startPending NOTIFY startPendingChanged)
public:
    explicit RecordingController(QObject* parent = nullptr);
    ~RecordingController() override;

    AufnahmeZustand zustand() const { return m_zustand; }
    // True from the recorder's successful start until its tracks are closed.
    bool isRecording() const { return AufnahmeAblauf::nimmtAuf(m_zustand); }
    LevelMeter& meter() { return m_meter; }
    // The status line of the pipeline ("Bereit" at launch).
    const QString& status() const { return m_status; }
    // True while a stop or a re-transcription runs; no new recording starts meanwhile.
    bool busy() const
    {
        return m_zustand == AufnahmeZustand::stopping || m_zustand == AufnahmeZustand::processing
            || !m_inArbeit.isEmpty();
    }
    // Why the last run for this meeting failed, until its next run starts.
    // Kept here, not in the meeting: the stored status stays what its data
    // shows (Session::statusNachFehlschlag), so no peer hides a transcript
    // or an analysis over a failed run.
    std::optional<QString> fehlschlag(const QString& sessionId) const;
    // The session of the latest start; never cleared.
    const std::optional<QString>& activeSessionId() const { return m_activeSessionId; }
    QString activeSessionIdText() const { return m_activeSessionId.value_or(QString()); }
    bool stumm() const { return m_stumm; }
    bool pausiert() const { return m_zustand == AufnahmeZustand::paused; }
    // A start waits for the recorder to report; no second start is accepted meanwhile.
    bool startPending() const { return m_zustand == AufnahmeZustand::starting; }
    // The id and start time of the recording started last.
    const QString& sessionId() const { return m_sessionId; }
    const QDateTime& startedAt() const { return m_startedAt; }

    // Starts a new recording: a new session in the store, then the recorder.
    // Refused with a status message while a recording runs, starts or is
    // processed, and while a re-transcription runs.
    void start(SessionStore& store);
    // Ends the recording, then mixes, transcribes and stores (returns at once).
    void stop(SessionStore& store);
    // The text shown when a recording broke off by itself: first without a
    // word on the audio, then, once the tracks are closed, whether they kept any.
    static QString unterbrochenText(const QString& grund, std::optional<bool> tonGespeichert = std::nullopt);
    // Mixes and transcribes a stored meeting again. Refused with a status
    // message while that meeting is being recorded or processed.
    void retranscribe(const Session& session, SessionStore& store);
    void stummUmschalten();
    void pauseUmschalten();
    // Quitting: stops and closes both tracks at once and stores the session
    // as recorded, so it can be finished with retranscribe() after the next start.
    void beenden();

    Recorder& recorder() { return m_recorder; }
    // The meeting folder of a session id.
    static QString meetingFolder(const QString& sessionId);
    // The id of a recording started at `start`: its local time to the second,
    // or the next second whose id no meeting and no folder has yet (the hour
    // the clock goes back repeats the times of day).
    static QString neueAufnahmeId(const SessionStore& store, const QDateTime& start);
    // True when the meeting folder holds a recorded track a new run can mix.
    static bool hatSpuren(const QString& sessionId);

Q_SIGNALS:
    void isRecordingChanged(bool isRecording);
    void statusChanged(const QString& status);
    void busyChanged(bool busy);
    void activeSessionIdChanged(const QString& activeSessionId);
    void stummChanged(bool stumm);
    void pausiertChanged(bool pausiert);
    void startPendingChanged(bool startPending);
    void zustandChanged(AufnahmeZustand zustand);

private:
    struct Lauf;

    QCoro::Task<> starteRecorder(Session session, QString dir, QPointer<SessionStore> store);
    // abbruchGrund: why the recording broke off by itself; hinweis: a text
    // said before every final line of a stop by the user (a lost microphone).
    QCoro::Task<> stopLauf(QString id, QString dir, QDateTime startedAt, QPointer<SessionStore> store,
                           std::optional<QString> abbruchGrund, std::optional<QString> hinweis = std::nullopt);
    void aufnahmeUnterbrochen(const QString& grund);
    void mikrofonVerloren(const QString& grund);
    QCoro::Task<> retranscribeLauf(Session session, QString dir, QPointer<SessionStore> store);
    QCoro::Task<bool> mischen(Lauf& lauf, QStringList inputs);
    QCoro::Task<> transkribieren(Lauf& lauf);
    void scheitern(Lauf& lauf, const QString& meldung);
    // Names the failure of a run for this meeting and leaves it the status its data supports.
    void fehlschlagen(SessionStore* store, const QString& id, const QString& text);

    void setStatus(const QString& status);
    // Asks the table; a refusal becomes the status line.
    AufnahmeAntwort frage(AufnahmeBefehl befehl);
    void wechsle(AufnahmeZustand neu);
    void melde(AufnahmeEreignis ereignis);
    void arbeitBeginnt(const QString& id);
    void arbeitEndet(const QString& id);

    AufnahmeZustand m_zustand = AufnahmeZustand::idle;
    LevelMeter m_meter;
    QString m_status;
    std::optional<QString> m_activeSessionId;
    Recorder m_recorder;
    QString m_sessionId;
    std::optional<QString> m_dir;
    QDateTime m_startedAt;
    bool m_stumm = false;
    QSet<QString> m_inArbeit;            // sessions being mixed or transcribed
    QHash<QString, QString> m_fehlschlaege; // session id → why its last run failed
    QPointer<SessionStore> m_aufnahmeStore; // the store of the running recording, for quitting
    std::optional<QString> m_mikrofonWeg;   // why the running recording lost its microphone
};

} // namespace kx
