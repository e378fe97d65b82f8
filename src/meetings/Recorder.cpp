#include "meetings/Recorder.h"

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/Fadenpool.h"
#include "base/UserDefaults.h"
#include "meetings/AudioDatei.h"
#include "meetings/AufnahmeZeitachse.h"
#include "meetings/MeetingFehler.h"
#include "meetings/MicCapture.h"
#include "meetings/PulseAufnahme.h"
#include "meetings/PulseVerbindung.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx {

namespace {

// About 21 ms per block: the level meter and the stop lose little.
constexpr int systemBlockFrames = 1024;

void notizSchreiben(const QString& dir, const char* name, const QString& text)
{
    // A note that cannot be written is no reason to lose the recording, and
    // what it records reaches the screen through the recorder's signals.
    (void)AtomicFile::write(QDir(dir).filePath(QString::fromLatin1(name)), text.toUtf8(), AtomicFile::Access::standard);
}

} // namespace

Recorder::Recorder(QObject* parent) : QObject(parent), m_micCapture(std::make_unique<MicCapture>())
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &Recorder::pegelTick);
}

Recorder::~Recorder()
{
    stopBlockierend();
}

QCoro::Task<> Recorder::start(QString dir)
{
    // The user defaults are read here, on the main thread, before the work moves to the pool.
    const QString micDeviceID = UserDefaults::shared().stringValue(QStringLiteral("micDeviceID"));
    const bool vpKaputt = MicCapture::vpKaputt(micDeviceID);
    QPointer<Recorder> self(this);
    // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    QFuture<std::exception_ptr> lauf = Fadenpool::allgemein().zukunft([this, dir, micDeviceID, vpKaputt]() -> std::exception_ptr {
        try {
            startBlockierend(dir, micDeviceID, vpKaputt);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    std::exception_ptr fehler = co_await lauf;
    if (fehler)
        std::rethrow_exception(fehler);
    if (!self)
        co_return;
    m_isRecording = true;
    Q_EMIT isRecordingChanged(true);
    m_timer.start();
}

void Recorder::startBlockierend(const QString& dir, const QString& micDeviceID, bool vpKaputt)
{
    std::lock_guard ablauf(m_ablauf);
    if (!QDir().mkpath(dir))
        throw MeetingFehler(QCoreApplication::translate("kx::Recorder", "Ordner kann nicht angelegt werden: ") + dir);
    const QString systemURL = QDir(dir).filePath(QStringLiteral("system.caf"));
    const QString micURL = QDir(dir).filePath(QStringLiteral("mic.caf"));
    QFile::remove(systemURL);
    QFile::remove(micURL);
    QFile::remove(QDir(dir).filePath(QStringLiteral("aufnahme-fehler.txt")));
    m_ordner = dir;
    m_abgebrochen = false;
    {
        std::lock_guard lock(m_lock);
        m_systemFile.reset();
        m_systemURL = systemURL;
        m_pausiertIntern = false;
        m_peakMic = m_peakSys = 0.0f;
        m_systemErsterSek = 0.0;
        m_systemStromFrames = 0;
        m_systemVorrat.clear();
        m_vorratErster = 0;
        // Frames from before the start (data the server held) belong to no track.
        m_pausen = {AufnahmeZeitachse::Spanne{-std::numeric_limits<double>::infinity(), 0.0}};
    }

    // Asked before the system track starts, so the microphone starts right after it.
    const bool micZugriff = MicCapture::zugriff();
    m_stream.reset();
    m_verbindung = std::make_unique<PulseVerbindung>("Kontorix-Systemaudio");
    const QString ausgabe = m_verbindung->standardAusgabe();
    const std::optional<QString> monitor = ausgabe.isEmpty() ? std::nullopt : m_verbindung->monitorVon(ausgabe);
    if (!monitor)
        throw RecorderError::noDisplay();
    {
        std::lock_guard lock(m_lock);
        m_beginn = Clock::now(); // both tracks begin here
    }
    m_stream = std::make_unique<PulseAufnahme>(
        *m_verbindung, *monitor, systemRate, systemKanaele, systemBlockFrames,
        [this](const float* d, qint64 n) { systemDaten(d, n); },
        [this](int, const QString& grund) { abbrechen(grund); },
        [this](double alterSek) {
            std::lock_guard lock(m_lock);
            m_systemErsterSek = sekundenSeitBeginn() - alterSek;
        });

    if (!micZugriff)
        return; // no access: the system track alone, without mic.caf or mic-error.txt
    m_micCapture->onPeak = [this](float peak) {
        std::lock_guard lock(m_lock);
        m_peakMic = std::max(m_peakMic, peak);
    };
    m_micCapture->onAbbruch = [this](const QString& grund, bool nurMikrofon) {
        if (nurMikrofon)
            mikrofonWeg(grund);
        else
            abbrechen(grund);
    };
    try {
        m_micCapture->start(micURL, micDeviceID, vpKaputt, m_beginn);
    } catch (...) {
        notizSchreiben(dir, "mic-error.txt", QStringLiteral("Mikrofon-Start fehlgeschlagen: ")
                                    + diagnoseTextVon(std::current_exception()));
    }
}

double Recorder::sekundenSeitBeginn(const QDateTime& bis) const
{
    return m_beginn ? double(m_beginn->msecsTo(bis)) / 1000.0 : 0.0;
}

// With m_lock held, on the first frame to keep: silence for the time before it.
void Recorder::systemSpurAnlegen()
{
    QString fehler;
    m_systemFile = AudioDatei::schreiben(*m_systemURL, AudioDatei::Art::cafFloat, systemRate, systemKanaele, &fehler);
    if (!m_systemFile)
        throw MeetingFehler(fehler);
    double pausiert = 0.0;
    for (const AufnahmeZeitachse::Spanne& pause : m_pausen)
        pausiert += std::max(0.0, std::min(pause.bis, m_systemErsterSek) - std::max(pause.von, 0.0));
    const qint64 stille = AufnahmeZeitachse::frames(m_systemErsterSek - pausiert, systemRate);
    if (AufnahmeZeitachse::schreibeStille(*m_systemFile, stille) != std::max<qint64>(0, stille))
        throw MeetingFehler(m_systemFile->letzterFehler());
}

void Recorder::systemDaten(const float* interleaved, qint64 frames)
{
    QString fehler;
    {
        std::lock_guard lock(m_lock);
        if (!m_pausiertIntern) { // a paused recording shows no level
            float peak = 0.0f;
            for (qint64 i = 0; i < frames; ++i)
                peak = std::max(peak, std::fabs(interleaved[i * systemKanaele]));
            m_peakSys = std::max(m_peakSys, peak);
        }
        m_systemVorrat.insert(m_systemVorrat.end(), interleaved, interleaved + frames * systemKanaele);
        m_systemStromFrames += frames;
        // Held no longer than two seconds, whatever the stream's timing said.
        const double faellig = std::max(std::floor((sekundenSeitBeginn() - m_systemErsterSek) * systemRate) + 1.0,
                                        double(m_systemStromFrames - 2 * systemRate));
        try {
            systemSchreiben(qint64(std::clamp(faellig, double(m_vorratErster), double(m_systemStromFrames))));
        } catch (const MeetingFehler& f) {
            fehler = f.meldung();
        }
    }
    if (!fehler.isEmpty())
        abbrechen(QCoreApplication::translate("kx::Recorder", "Die Systemspur kann nicht geschrieben werden: ") + fehler);
}

// With m_lock held: the held frames up to the stream frame `bisFrame`, less
// those of the pauses, go into the track. Throws when the track cannot be
// written; the track then keeps what it holds and takes nothing more.
void Recorder::systemSchreiben(qint64 bisFrame)
{
    const qint64 erster = m_vorratErster;
    if (bisFrame <= erster)
        return;
    try {
        const auto laeufe = AufnahmeZeitachse::ausserhalb(erster, bisFrame, m_systemErsterSek, systemRate, m_pausen);
        for (const AufnahmeZeitachse::Lauf& lauf : laeufe) {
            if (!m_systemURL)
                break;
            if (!m_systemFile)
                systemSpurAnlegen();
            if (!m_systemFile->schreibe(m_systemVorrat.data() + (lauf.first - erster) * systemKanaele,
                                        lauf.second - lauf.first))
                throw MeetingFehler(m_systemFile->letzterFehler());
        }
    } catch (const MeetingFehler&) {
        m_systemFile.reset();
        m_systemURL.reset();
        m_systemVorrat.clear();
        m_vorratErster = m_systemStromFrames;
        throw;
    }
    m_systemVorrat.erase(m_systemVorrat.begin(), m_systemVorrat.begin() + (bisFrame - erster) * systemKanaele);
    m_vorratErster = bisFrame;
}

void Recorder::abbrechen(const QString& grund)
{
    if (m_abgebrochen.exchange(true))
        return;
    // A note in the meeting's folder, so the meeting shows it was cut short (best effort on a full disk).
    notizSchreiben(m_ordner, "aufnahme-fehler.txt",
                   QCoreApplication::translate("kx::Recorder", "Aufnahme unvollständig: ") + grund);
    QMetaObject::invokeMethod(this, [this, grund] { Q_EMIT unterbrochen(grund); }, Qt::QueuedConnection);
}

void Recorder::mikrofonWeg(const QString& grund)
{
    notizSchreiben(m_ordner, "mic-error.txt",
                   QCoreApplication::translate("kx::Recorder", "Mikrofon während der Aufnahme verloren: ") + grund);
    QMetaObject::invokeMethod(this, [this, grund] { Q_EMIT mikrofonVerloren(grund); }, Qt::QueuedConnection);
}

void Recorder::pegelTick()
{
    float mic = 0.0f;
    float sys = 0.0f;
    {
        std::lock_guard lock(m_lock);
        std::swap(mic, m_peakMic);
        std::swap(sys, m_peakSys);
        if (m_pausiertIntern) // peaks taken before the pause must not light the meter of a paused recording
            mic = sys = 0.0f;
    }
    setzeLevels(mic, sys);
}

void Recorder::setzeLevels(double mic, double system)
{
    const double level = std::max(mic, system);
    if (m_levelMic != mic) {
        m_levelMic = mic;
        Q_EMIT levelMicChanged(mic);
    }
    if (m_levelSystem != system) {
        m_levelSystem = system;
        Q_EMIT levelSystemChanged(system);
    }
    if (m_level != level) {
        m_level = level;
        Q_EMIT levelChanged(level);
    }
}

void Recorder::setzeStumm(bool an)
{
    m_micCapture->setzeStumm(an);
    QMetaObject::invokeMethod(this, [this, an] {
        if (m_stumm == an)
            return;
        m_stumm = an;
        Q_EMIT stummChanged(an);
    }, Qt::QueuedConnection);
}

void Recorder::setzePause(bool an)
{
    // One moment for both tracks, and the system track's books first:
    // restarting the microphone waits for the sound server, and system
    // frames that come meanwhile would be cut as paused.
    const QDateTime moment = Clock::now();
    {
        std::lock_guard lock(m_lock);
        if (m_beginn && an != m_pausiertIntern) {
            const double jetzt = sekundenSeitBeginn(moment);
            if (an)
                m_pausen.push_back(AufnahmeZeitachse::Spanne{jetzt, std::numeric_limits<double>::infinity()});
            else if (std::isinf(m_pausen.back().bis))
                m_pausen.back().bis = jetzt;
        }
        m_pausiertIntern = an;
    }
    m_micCapture->setzePause(an, moment);
    QMetaObject::invokeMethod(this, [this, an] {
        if (an)
            setzeLevels(0.0, 0.0);
        if (m_pausiert == an)
            return;
        m_pausiert = an;
        Q_EMIT pausiertChanged(an);
    }, Qt::QueuedConnection);
}

QCoro::Task<> Recorder::stop()
{
    QPointer<Recorder> self(this);
    QFuture<void> lauf = Fadenpool::allgemein().zukunft([this] { stopBlockierend(); });
    co_await lauf;
    if (self)
        stopVeroeffentlichen();
}

void Recorder::stopSofort()
{
    stopBlockierend();
    stopVeroeffentlichen();
}

void Recorder::stopBlockierend()
{
    std::lock_guard ablauf(m_ablauf);
    m_micCapture->stop();
    m_stream.reset();
    m_verbindung.reset();
    std::lock_guard lock(m_lock);
    try {
        systemSchreiben(m_systemStromFrames); // what the stream delivered belongs to the recording
    } catch (const MeetingFehler&) {
        // The track keeps what it holds; stopping never fails.
    }
    m_systemVorrat.clear();
    m_systemFile.reset();
    m_systemURL.reset(); // a block that arrives after the stop does not create the file again
    m_pausiertIntern = false;
    m_beginn.reset();
}

void Recorder::stopVeroeffentlichen()
{
    m_timer.stop();
    if (m_isRecording) {
        m_isRecording = false;
        Q_EMIT isRecordingChanged(false);
    }
    if (m_stumm) {
        m_stumm = false;
        Q_EMIT stummChanged(false);
    }
    if (m_pausiert) {
        m_pausiert = false;
        Q_EMIT pausiertChanged(false);
    }
    setzeLevels(0.0, 0.0);
}

} // namespace kx
