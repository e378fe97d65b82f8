#include "meetings/RecordingController.h"

#include "base/Clock.h"
#include "base/Fadenpool.h"
#include "base/Fortschritt.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "meetings/AppSettings.h"
#include "meetings/AudioDatei.h"
#include "meetings/AudioPlayer.h"
#include "meetings/MeetingFehler.h"
#include "meetings/Mixer.h"
#include "meetings/TranscriberFactory.h"
#include "stores/AltAudio.h"
#include "stores/SessionStore.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <variant>

namespace kx {

namespace {

constexpr float stilleSchwelle = 3e-4f;

QString noSoundText()
{
    return RecordingController::tr("Kein Ton aufgenommen — Mikrofon/Quelle prüfen. (In der Aufnahmeleiste das Mikrofon "
                                   "wählen.)");
}

QString micWarningText()
{
    return RecordingController::tr("⚠️ Mikrofon-Spur war stumm — deine eigene Stimme fehlt! In der Aufnahmeleiste dein echtes "
                                   "Mikrofon wählen (kein virtuelles Gerät wie ‚Teams Audio').");
}

std::optional<QString> micWarning(const Mixer::MixResult& mix)
{
    const auto mic = mix.trackPeaks.find(QStringLiteral("mic.caf"));
    const auto sys = mix.trackPeaks.find(QStringLiteral("system.caf"));
    if (mic == mix.trackPeaks.end() || sys == mix.trackPeaks.end())
        return std::nullopt;
    if (mic->second < stilleSchwelle && sys->second >= stilleSchwelle)
        return micWarningText();
    return std::nullopt;
}

QUrl ordnerURL(const QString& dir)
{
    return QUrl::fromLocalFile(QDir(dir).absolutePath() + QLatin1Char('/'));
}

// The user wants the audio gone after a clean result.
bool audioLoeschenGewuenscht(const std::vector<Segment>& segments, const std::optional<QString>& warning)
{
    return deleteAudioDefault.read(UserDefaults::shared()) && !warning && !segments.empty();
}

// Waits, with the event loop running, until the store has written what it
// was handed; the reason when that did not reach the disk.
QCoro::Task<std::optional<QString>> aufDerPlatte(QPointer<SessionStore> store)
{
    using namespace std::chrono_literals;
    while (store && !store->ladeFehler() && !store->writer().idle())
        co_await QCoro::sleepFor(20ms);
    if (!store)
        co_return RecordingController::tr("die Transkripte sind nicht mehr geöffnet");
    if (const auto& gesperrt = store->ladeFehler())
        co_return *gesperrt;
    co_return store->speicherFehler();
}

// Writes what a run produced onto the session as stored at this moment, so a
// title, note or project set meanwhile is kept. A deleted session stays deleted.
template<class Aenderung> void zurueckschreiben(SessionStore* store, const QString& id, Aenderung aenderung)
{
    // A deleted session stays deleted; a refused result is named by the
    // store's banner.
    if (store)
        (void)store->aendern(id, std::move(aenderung));
}

QStringList vorhandeneSpuren(const QString& dir)
{
    QStringList inputs;
    for (const char* name : {"system.caf", "mic.caf"}) {
        const QString pfad = QDir(dir).filePath(QString::fromLatin1(name));
        if (QFileInfo(pfad).isFile())
            inputs.append(pfad);
    }
    return inputs;
}

// True when a closed track holds at least one frame: only then is there
// something of an interrupted recording to keep.
bool spurenMitTon(const QStringList& spuren)
{
    for (const QString& spur : spuren)
        if (const auto datei = AudioDatei::lesen(spur); datei && datei->laenge() > 0)
            return true;
    return false;
}

} // namespace

struct RecordingController::Lauf {
    QString id;
    QString dir;
    QPointer<SessionStore> store;
    bool istStop = false;
    std::optional<QString> warning;
    std::optional<QString> unterbrechung; // the recording broke off or lost its microphone: said before every final text
    QString wav() const { return QDir(dir).filePath(QStringLiteral("audio.wav")); }
};

RecordingController::RecordingController(QObject* parent)
    : QObject(parent), m_status(tr("Bereit")), m_startedAt(Clock::now())
{
    // The recorder's reports arrive on a later turn of the main loop.
    connect(&m_recorder, &Recorder::stummChanged, this, [this](bool on) {
        if (m_stumm != on) {
            m_stumm = on;
            Q_EMIT stummChanged(on);
        }
    }, Qt::QueuedConnection);
    connect(&m_recorder, &Recorder::pausiertChanged, this, [this](bool on) {
        melde(on ? AufnahmeEreignis::pausiert : AufnahmeEreignis::fortgesetzt);
    }, Qt::QueuedConnection);
    connect(&m_recorder, &Recorder::unterbrochen, this, &RecordingController::aufnahmeUnterbrochen);
    connect(&m_recorder, &Recorder::mikrofonVerloren, this, &RecordingController::mikrofonVerloren);
    connect(&m_recorder, &Recorder::levelChanged, &m_meter, &LevelMeter::setLevel, Qt::QueuedConnection);
    connect(&m_recorder, &Recorder::levelMicChanged, &m_meter, &LevelMeter::setLevelMic, Qt::QueuedConnection);
    connect(&m_recorder, &Recorder::levelSystemChanged, &m_meter, &LevelMeter::setLevelSystem,
            Qt::QueuedConnection);
}

RecordingController::~RecordingController() = default;

QString RecordingController::meetingFolder(const QString& sessionId)
{
    return QDir(Paths::dataDir()).filePath(sessionId);
}

QString RecordingController::neueAufnahmeId(const SessionStore& store, const QDateTime& start)
{
    // A taken id would lose another meeting: its record replaced, its tracks cleared for the new ones.
    for (QDateTime t = start.toLocalTime();; t = t.addSecs(1)) {
        const QString id = t.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QFileInfo ordner(meetingFolder(id));
        if (!store.session(id) && !ordner.exists() && !ordner.isSymLink())
            return id;
    }
}

bool RecordingController::hatSpuren(const QString& sessionId)
{
    return !vorhandeneSpuren(meetingFolder(sessionId)).isEmpty();
}

void RecordingController::setStatus(const QString& status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

AufnahmeAntwort RecordingController::frage(AufnahmeBefehl befehl)
{
    AufnahmeAntwort antwort = AufnahmeAblauf::frage(m_zustand, befehl);
    if (!antwort.erlaubt && !antwort.meldung.isEmpty())
        setStatus(antwort.meldung);
    return antwort;
}

void RecordingController::melde(AufnahmeEreignis ereignis)
{
    if (const auto neu = AufnahmeAblauf::nach(m_zustand, ereignis))
        wechsle(*neu);
}

void RecordingController::wechsle(AufnahmeZustand neu)
{
    if (m_zustand == neu)
        return;
    const bool warAufnahme = isRecording();
    const bool warPausiert = pausiert();
    const bool warStart = startPending();
    const bool warBusy = busy();
    m_zustand = neu;
    // The monitor of the output also hears our own playback.
    AudioPlayer::aufnahmeLaeuft(AufnahmeAblauf::spurenOffen(neu));
    Q_EMIT zustandChanged(neu);
    if (isRecording() != warAufnahme)
        Q_EMIT isRecordingChanged(isRecording());
    if (pausiert() != warPausiert)
        Q_EMIT pausiertChanged(pausiert());
    if (startPending() != warStart)
        Q_EMIT startPendingChanged(startPending());
    if (busy() != warBusy)
        Q_EMIT busyChanged(busy());
}

std::optional<QString> RecordingController::fehlschlag(const QString& sessionId) const
{
    const auto it = m_fehlschlaege.constFind(sessionId);
    return it == m_fehlschlaege.cend() ? std::nullopt : std::optional(*it);
}

void RecordingController::fehlschlagen(SessionStore* store, const QString& id, const QString& text)
{
    m_fehlschlaege.insert(id, text);
    zurueckschreiben(store, id, [](Session& s) { s.status = s.statusNachFehlschlag(); });
    setStatus(text);
}

void RecordingController::arbeitBeginnt(const QString& id)
{
    m_fehlschlaege.remove(id);
    const bool vorher = busy();
    m_inArbeit.insert(id);
    if (busy() != vorher)
        Q_EMIT busyChanged(busy());
}

void RecordingController::arbeitEndet(const QString& id)
{
    const bool vorher = busy();
    m_inArbeit.remove(id);
    if (busy() != vorher)
        Q_EMIT busyChanged(busy());
}

void RecordingController::start(SessionStore& store)
{
    const AufnahmeAntwort antwort = frage(AufnahmeBefehl::start);
    if (!antwort.erlaubt)
        return;
    if (!m_inArbeit.isEmpty()) // a re-transcription runs and owns the status line
        return;

    const QString id = neueAufnahmeId(store, Clock::now());
    m_sessionId = id;
    m_dir = meetingFolder(id);
    m_startedAt = Clock::now();
    m_mikrofonWeg.reset();
    setStatus(tr("Aufnahme läuft …"));

    Session session;
    session.id = id;
    session.title = Session::standardTitel(id);
    session.createdAt = Date::fromDateTime(m_startedAt);
    session.status = SessionStatus::recording;
    store.add(session);

    m_activeSessionId = id;
    Q_EMIT activeSessionIdChanged(id);
    m_aufnahmeStore = &store;
    wechsle(*antwort.nach);
    starteRecorder(session, meetingFolder(id), &store);
}

QCoro::Task<> RecordingController::starteRecorder(Session session, QString dir, QPointer<SessionStore> store)
{
    QPointer<RecordingController> self(this);
    std::exception_ptr fehler;
    try {
        co_await m_recorder.start(dir);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!self)
        co_return;
    // A quit or a break-off meanwhile has moved on; its own path reports.
    const bool galt = m_zustand == AufnahmeZustand::starting;
    melde(fehler ? AufnahmeEreignis::startGescheitert : AufnahmeEreignis::gestartet);
    if (!fehler || !galt)
        co_return;
    fehlschlagen(store.data(), session.id, tr("Start fehlgeschlagen") + QStringLiteral(": ") + meldungVon(fehler));
}

void RecordingController::stummUmschalten()
{
    if (frage(AufnahmeBefehl::mute).erlaubt)
        m_recorder.setzeStumm(!m_stumm);
}

void RecordingController::pauseUmschalten()
{
    if (frage(AufnahmeBefehl::pause).erlaubt)
        m_recorder.setzePause(!pausiert());
}

void RecordingController::stop(SessionStore& store)
{
    const AufnahmeAntwort antwort = frage(AufnahmeBefehl::stop);
    if (!antwort.erlaubt)
        return;
    const QString id = m_sessionId;
    const QString dir = m_dir.value_or(meetingFolder(id));
    const QDateTime startedAt = m_startedAt;
    arbeitBeginnt(id);
    wechsle(*antwort.nach);
    setStatus(tr("Verarbeite …"));
    // The final texts keep saying that the microphone track ends early.
    const std::optional<QString> hinweis = m_mikrofonWeg
        ? std::optional(tr("Mikrofon während der Aufnahme verloren: %1.").arg(*m_mikrofonWeg))
        : std::nullopt;
    stopLauf(id, dir, startedAt, &store, std::nullopt, hinweis);
}

QString RecordingController::unterbrochenText(const QString& grund, std::optional<bool> tonGespeichert)
{
    if (!tonGespeichert)
        return tr("Aufnahme abgebrochen: %1.").arg(grund);
    if (*tonGespeichert)
        return tr("Aufnahme abgebrochen: %1. Die Aufnahme bis dahin ist gespeichert.").arg(grund);
    return tr("Aufnahme abgebrochen: %1. Es wurde kein Ton gespeichert.").arg(grund);
}

// The recording broke off by itself: stopped like a stop by the user, so both
// tracks are closed and kept and the meeting is stored, but saying why.
void RecordingController::aufnahmeUnterbrochen(const QString& grund)
{
    const auto neu = AufnahmeAblauf::nach(m_zustand, AufnahmeEreignis::unterbrochen);
    if (!neu || !m_aufnahmeStore)
        return;
    const QString id = m_sessionId;
    arbeitBeginnt(id);
    wechsle(*neu);
    setStatus(unterbrochenText(grund)); // what the tracks kept is known once they are closed
    stopLauf(id, m_dir.value_or(meetingFolder(id)), m_startedAt, m_aufnahmeStore, grund);
}

void RecordingController::mikrofonVerloren(const QString& grund)
{
    if (m_zustand != AufnahmeZustand::recording && m_zustand != AufnahmeZustand::paused)
        return;
    m_mikrofonWeg = grund;
    setStatus(tr("Mikrofon getrennt: %1. Die Aufnahme läuft mit dem Systemton weiter.").arg(grund));
}

void RecordingController::beenden()
{
    const AufnahmeAntwort antwort = frage(AufnahmeBefehl::quit);
    if (!AufnahmeAblauf::spurenOffen(m_zustand))
        return;
    m_recorder.stopSofort();
    const double duration = double(m_startedAt.msecsTo(Clock::now())) / 1000.0;
    if (SessionStore* store = m_aufnahmeStore.data()) {
        zurueckschreiben(store, m_sessionId, [&](Session& s) {
            s.status = SessionStatus::recorded;
            s.duration = duration;
            s.audioURL = ordnerURL(m_dir.value_or(meetingFolder(m_sessionId)));
        });
        store->flush();
    }
    if (antwort.nach)
        wechsle(*antwort.nach);
}

QCoro::Task<> RecordingController::stopLauf(QString id, QString dir, QDateTime startedAt,
                                            QPointer<SessionStore> store, std::optional<QString> abbruchGrund,
                                            std::optional<QString> hinweis)
{
    QPointer<RecordingController> self(this);
    co_await m_recorder.stop();
    if (!self)
        co_return;
    melde(AufnahmeEreignis::spurenZu);
    const double duration = double(startedAt.msecsTo(Clock::now())) / 1000.0;
    if (store) {
        Session kopie;
        if (const Session* gespeichert = store->session(id)) {
            kopie = *gespeichert;
        } else { // deleted while recording: built anew under the default title
            kopie.id = id;
            kopie.title = Session::standardTitel(id);
            kopie.createdAt = Date::fromDateTime(startedAt);
        }
        kopie.status = SessionStatus::recorded;
        kopie.duration = duration;
        kopie.audioURL = ordnerURL(dir);
        store->add(std::move(kopie));
    }

    const QStringList inputs = vorhandeneSpuren(dir);
    Lauf lauf;
    lauf.id = id;
    lauf.dir = dir;
    lauf.store = store;
    lauf.istStop = true;
    if (abbruchGrund) {
        // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
        QFuture<bool> pruefung = Fadenpool::allgemein().zukunft([inputs] { return spurenMitTon(inputs); });
        const bool tonGespeichert = co_await pruefung;
        if (!self)
            co_return;
        lauf.unterbrechung = unterbrochenText(*abbruchGrund, tonGespeichert);
        setStatus(*lauf.unterbrechung);
    } else {
        lauf.unterbrechung = hinweis;
    }
    if (co_await mischen(lauf, inputs)) {
        if (!self)
            co_return;
        setStatus(lauf.unterbrechung ? *lauf.unterbrechung + QLatin1Char(' ') + tr("Transkribiere …")
                                     : tr("Transkribiere …"));
        co_await transkribieren(lauf);
    }
    if (!self)
        co_return;
    arbeitEndet(id);
    melde(AufnahmeEreignis::verarbeitet);
}

void RecordingController::retranscribe(const Session& session, SessionStore& store)
{
    if (!frage(AufnahmeBefehl::retranscribe).erlaubt)
        return;
    const bool wirdAufgenommen = session.id == m_sessionId && AufnahmeAblauf::spurenOffen(m_zustand);
    if (m_inArbeit.contains(session.id) || wirdAufgenommen) {
        setStatus(tr("Für diese Aufnahme läuft bereits eine Verarbeitung."));
        return;
    }
    arbeitBeginnt(session.id);
    setStatus(tr("Aufnahme wird vorbereitet …"));
    retranscribeLauf(session, meetingFolder(session.id), &store);
}

QCoro::Task<> RecordingController::retranscribeLauf(Session session, QString dir, QPointer<SessionStore> store)
{
    QPointer<RecordingController> self(this);
    Lauf lauf;
    lauf.id = session.id;
    lauf.dir = dir;
    lauf.store = store;
    const QStringList inputs = vorhandeneSpuren(dir);
    bool weiter = true;
    if (!inputs.isEmpty())
        weiter = co_await mischen(lauf, inputs);
    else if (!QFileInfo(lauf.wav()).isFile()) {
        scheitern(lauf, MixerError::noInput().meldung());
        weiter = false;
    }
    if (!self)
        co_return;
    if (weiter)
        co_await transkribieren(lauf);
    if (self)
        arbeitEndet(session.id);
}

// Mixes off the main thread. False when the run ends here (failure or silence).
QCoro::Task<bool> RecordingController::mischen(Lauf& lauf, QStringList inputs)
{
    QPointer<RecordingController> self(this);
    const QString wav = lauf.wav();
    using Ergebnis = std::variant<Mixer::MixResult, std::exception_ptr>;
    // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    QFuture<Ergebnis> laufend = Fadenpool::allgemein().zukunft([inputs, wav]() -> Ergebnis {
        try {
            return Mixer::mix(inputs, wav);
        } catch (...) {
            return std::current_exception();
        }
    });
    const Ergebnis ergebnis = co_await laufend;
    if (!self)
        co_return false;
    if (const auto* fehler = std::get_if<std::exception_ptr>(&ergebnis)) {
        scheitern(lauf, meldungVon(*fehler));
        co_return false;
    }
    const Mixer::MixResult& mix = std::get<Mixer::MixResult>(ergebnis);
    if (mix.peak < stilleSchwelle) {
        fehlschlagen(lauf.store.data(), lauf.id,
                     lauf.unterbrechung ? *lauf.unterbrechung + QLatin1Char(' ') + noSoundText() : noSoundText());
        co_return false;
    }
    lauf.warning = micWarning(mix);
    co_return true;
}

QCoro::Task<> RecordingController::transkribieren(Lauf& lauf)
{
    QPointer<RecordingController> self(this);
    std::vector<Segment> segments;
    std::exception_ptr fehler;
    // The engine's reports belong to this run: one still queued when the run ends is dropped.
    // Why a recording broke off stays in front of them, as until then.
    Fortschritt fortschritt(this, [this, vorn = lauf.unterbrechung](const QString& text) {
        setStatus(vorn ? *vorn + QLatin1Char(' ') + text : text);
    });
    try {
        // The engine of the settings at this moment; a change applies to the next run.
        const std::unique_ptr<Transcribing> engine = TranscriberFactory::make();
        const QString wav = lauf.wav();
        const Transcribing::Progress sink = [melder = fortschritt.melder()](const TranscribeStatus& s) {
            melder(s.message);
        };
        segments = co_await engine->transcribe(wav, sink);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!self)
        co_return;
    fortschritt.beenden();
    if (fehler) {
        scheitern(lauf, meldungVon(fehler));
        co_return;
    }
    // A recording that broke off keeps its audio, as one with a warning does.
    const bool loeschen = audioLoeschenGewuenscht(segments, lauf.warning ? lauf.warning : lauf.unterbrechung);
    const QUrl audio = QUrl::fromLocalFile(lauf.wav());
    // A refused result is named by the store's banner; a deleted session stays deleted.
    const bool genommen = lauf.store && lauf.store->aendern(lauf.id, [&](Session& s) {
        s.segments = segments;
        s.status = SessionStatus::transcribed;
        s.audioURL = audio;
    });
    // The audio goes only once the transcript made from it is on the disk.
    std::optional<QString> behalten;
    bool geloescht = false;
    if (loeschen && genommen) {
        behalten = co_await aufDerPlatte(lauf.store);
        if (!self)
            co_return;
        // The address is dropped and written first, the files follow.
        geloescht = !behalten && AltAudio::entfernen(*lauf.store, lauf.id);
        if (geloescht) {
            // The run lasts until the files went, so a next run of the meeting
            // finds none of them; a failed save is named by the store's banner.
            (void)co_await aufDerPlatte(lauf.store);
            if (!self)
                co_return;
        }
    }
    QString fertig = lauf.warning ? *lauf.warning
        : behalten                  ? tr("Transkript fertig – Audio behalten, weil das Transkript nicht gespeichert ist: %1")
                                          .arg(*behalten)
        : geloescht                 ? tr("Transkript fertig – Audio gelöscht (Einstellung)")
                                    : tr("Transkript fertig – bereit zur Auswertung");
    setStatus(lauf.unterbrechung ? *lauf.unterbrechung + QLatin1Char(' ') + fertig : fertig);
}

void RecordingController::scheitern(Lauf& lauf, const QString& meldung)
{
    const QString text = tr("Transkription fehlgeschlagen") + QStringLiteral(": ") + meldung;
    fehlschlagen(lauf.store.data(), lauf.id, lauf.unterbrechung ? *lauf.unterbrechung + QLatin1Char(' ') + text : text);
}

} // namespace kx
