#include "meetings/MicCapture.h"

#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "meetings/AudioDatei.h"
#include "meetings/AudioText.h"
#include "meetings/Hauptthread.h"
#include "meetings/MeetingFehler.h"
#include "meetings/PulseAufnahme.h"
#include "meetings/PulseVerbindung.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <pulse/def.h>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

constexpr int watchdogMs = 2500;
// About 21 ms per block: little is lost when the stream stops, so the tracks stay aligned.
constexpr int blockFrames = 1024;

// Written without waiting: the main thread may be the one waiting for the capture.
void vpKaputtMerken(const QString& deviceUID)
{
    const QString key = MicCapture::vpBrokenKey(deviceUID);
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [key] { UserDefaults::shared().setBool(key, true); });
}

} // namespace

MicCapture::MicCapture() : m_watchdogTimer(std::make_unique<QTimer>())
{
    m_watchdogTimer->setSingleShot(true);
    m_watchdogTimer->setInterval(watchdogMs);
    QObject::connect(m_watchdogTimer.get(), &QTimer::timeout, [this] { watchdog(); });
}

MicCapture::~MicCapture()
{
    std::lock_guard lock(m_mutex);
    m_engine.reset();
    m_file.reset();
    m_verbindung.reset();
}

QString MicCapture::vpBrokenKey(const QString& deviceUID)
{
    return QStringLiteral("vpBroken:") + (deviceUID.isEmpty() ? QStringLiteral("default") : deviceUID);
}

bool MicCapture::zugriff()
{
    try {
        PulseVerbindung probe("Kontorix");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<QString> MicCapture::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

void MicCapture::setzeLastError(const QString& text)
{
    m_lastError = text;
}

bool MicCapture::vpKaputt(const QString& deviceUID)
{
    return UserDefaults::shared().boolValue(vpBrokenKey(deviceUID), false);
}

void MicCapture::start(const QString& url, const QString& deviceUID)
{
    start(url, deviceUID, aufHauptthread([&] { return vpKaputt(deviceUID); }));
}

void MicCapture::start(const QString& url, const QString& deviceUID, bool kaputt,
                       const std::optional<QDateTime>& beginn)
{
    std::lock_guard lock(m_mutex);
    m_engine.reset();
    m_file.reset();
    m_dateiFormat.reset();
    m_url = url;
    m_deviceUID = deviceUID;
    m_stopped = false;
    m_startZeit = beginn.value_or(Clock::now());
    m_zeitachse = AufnahmeZeitachse();
    m_pauseSeit.reset();
    m_pausiertSek = 0.0;
    m_lueckeOffen = false;
    m_hoert = false;
    m_verloren = false;

    try {
        if (!m_verbindung)
            m_verbindung = std::make_unique<PulseVerbindung>("Kontorix-Mikrofon");
        // Where the server offers no echo canceller for the device, the plain device is the capture.
        startEngine(!kaputt && !eingang(true).isEmpty());
    } catch (const std::exception&) {
        setzeLastError(QStringLiteral("VP-Start: ") + diagnoseTextVon(std::current_exception()));
        vpKaputtMerken(deviceUID);
        if (!m_verbindung)
            m_verbindung = std::make_unique<PulseVerbindung>("Kontorix-Mikrofon");
        startEngine(false);
    }
    if (m_usingVP)
        QMetaObject::invokeMethod(m_watchdogTimer.get(), qOverload<>(&QTimer::start));
}

QString MicCapture::eingang(bool voiceProcessing)
{
    const std::vector<PulseVerbindung::Quelle> quellen = m_verbindung->quellen();
    QString gewaehlt;
    if (!m_deviceUID.isEmpty()
        && std::any_of(quellen.begin(), quellen.end(), [&](const auto& q) { return q.name == m_deviceUID; }))
        gewaehlt = m_deviceUID;
    else
        gewaehlt = m_verbindung->standardEingang(); // an unknown device id records from the default input
    if (!voiceProcessing)
        return gewaehlt;
    for (const PulseVerbindung::Quelle& q : quellen) {
        if (!gewaehlt.isEmpty() && q.echoMaster == gewaehlt)
            return q.name;
    }
    return {};
}

void MicCapture::startEngine(bool voiceProcessing)
{
    m_engine.reset();
    m_ueberspringen = 0;
    m_usingVP = voiceProcessing;
    m_buffers = 0;
    m_maxPeak = 0.0f;

    const QString quelle = eingang(voiceProcessing);
    if (quelle.isEmpty() && voiceProcessing)
        throw MeetingFehler(QCoreApplication::translate("kx::MicCapture",
                                                        "Keine Echounterdrückung für dieses Mikrofon geladen."));
    if (quelle.isEmpty() || m_url.isEmpty())
        throw RecorderError::noDisplay();

    const Format format{rate, kanaele};
    if (m_file) {
        if (m_dateiFormat && (m_dateiFormat->rate != format.rate || m_dateiFormat->kanaele != format.kanaele)) {
            setzeLastError(QStringLiteral("Eingangsformat hat sich geändert (%1 Hz → %2 Hz) — ")
                               .arg(m_dateiFormat->rate)
                               .arg(format.rate)
                           + QStringLiteral("Mikrofon bleibt für den Rest der Aufnahme stumm."));
            throw RecorderError::noDisplay();
        }
    } else {
        QString fehler;
        m_file = AudioDatei::schreiben(m_url, AudioDatei::Art::cafFloat, format.rate, format.kanaele, &fehler);
        if (!m_file)
            throw MeetingFehler(
                QCoreApplication::translate("kx::MicCapture", "Mikrofonspur kann nicht angelegt werden: ") + fehler);
        m_dateiFormat = format;
    }
    m_engine = std::make_unique<PulseAufnahme>(
        *m_verbindung, quelle, format.rate, format.kanaele, blockFrames, [this](const float* d, qint64 n) { tap(d, n); },
        [this](int fehler, const QString& grund) {
            abbruch(grund, fehler == PA_ERR_KILLED || fehler == PA_ERR_NOENTITY);
        },
        [this, pausiert = m_pausiertSek](double alter) { amStromBeginn(pausiert, alter); });
    m_hoert = true;
}

void MicCapture::stopEngine()
{
    m_engine.reset();
}

void MicCapture::neuStarten()
{
    if (m_hoert || m_stopped || m_verloren || !m_file || m_zeitachse.stumm || m_zeitachse.pausiert)
        return;
    m_lueckeOffen = true;
    try {
        startEngine(m_usingVP);
    } catch (const std::exception&) {
        m_hoert = false; // the microphone stays silent; stop() closes the track at its length
    }
}

void MicCapture::abbruch(const QString& grund, bool nurMikrofon)
{
    if (m_verloren.exchange(true))
        return;
    if (onAbbruch)
        onAbbruch(grund, nurMikrofon);
}

void MicCapture::tap(const float* interleaved, qint64 frames)
{
    if (m_verloren)
        return; // the track keeps what was written before its failure
    if (m_ueberspringen > 0) {
        const qint64 weg = std::min(m_ueberspringen, frames);
        m_ueberspringen -= weg;
        interleaved += weg * kanaele;
        frames -= weg;
        if (frames == 0)
            return;
    }
    if (m_file && !m_file->schreibe(interleaved, frames)) {
        abbruch(QCoreApplication::translate("kx::MicCapture", "Die Mikrofonspur kann nicht geschrieben werden: ")
                    + m_file->letzterFehler(),
                false);
        return;
    }
    float peak = 0.0f;
    for (qint64 i = 0; i < frames; ++i)
        peak = std::max(peak, std::fabs(interleaved[i * kanaele]));
    ++m_buffers;
    if (peak > m_maxPeak)
        m_maxPeak = peak;
    if (onPeak)
        onPeak(peak);
}

double MicCapture::sekundenSeitStart() const
{
    return m_startZeit ? double(m_startZeit->msecsTo(Clock::now())) / 1000.0 : 0.0;
}

// On the sound server's thread, before the stream's first block. A stream
// starts capturing some time after it was asked for (a device may take a
// while to wake), and the server may hold data captured a while ago: only
// the stream's own timing tells where its first frame belongs on the track.
void MicCapture::amStromBeginn(double pausiertSek, double alterSek)
{
    if (m_verloren)
        return;
    m_lueckeOffen = false;
    // Paused time is silence in neither track, so it is left out of the length the track should have.
    const double sekunde = AufnahmeZeitachse::einsatz(sekundenSeitStart(), alterSek, pausiertSek);
    stilleBis(sekunde);
    // A source that delivers ahead of the clock (an output's monitor) may have
    // put more into the track than its time; the new stream's frames that
    // belong there are left out, so what follows lies where it was said.
    // So are frames from before the recording's start, which no track holds.
    if (m_file) {
        const qint64 ersterFrame = sekunde >= 0.0 ? AufnahmeZeitachse::frames(sekunde, m_file->rate())
                                                  : -AufnahmeZeitachse::frames(-sekunde, m_file->rate());
        m_ueberspringen = std::max<qint64>(0, m_file->laenge() - ersterFrame);
    }
}

// Silence up to the given time of the recording (after m_startZeit, pauses left out).
void MicCapture::stilleBis(double sekunde)
{
    if (!m_file)
        return;
    const qint64 ziel = AufnahmeZeitachse::frames(sekunde, m_file->rate());
    if (ziel > m_file->laenge())
        AufnahmeZeitachse::schreibeStille(*m_file, ziel - m_file->laenge());
}

void MicCapture::stilleAnhaengen(double sekunden)
{
    if (m_file)
        AufnahmeZeitachse::schreibeStille(*m_file, AufnahmeZeitachse::frames(sekunden, m_file->rate()));
}

void MicCapture::watchdog()
{
    std::lock_guard lock(m_mutex);
    if (m_stopped || !m_usingVP)
        return;
    if (m_buffers > 0 && m_maxPeak >= 1e-7f)
        return;
    setzeLastError(QStringLiteral("VP lieferte kein Signal (buffers=%1, peak=%2) — Fallback ohne AEC")
                       .arg(qint64(m_buffers))
                       .arg(AudioText::kurz(m_maxPeak)));
    vpKaputtMerken(m_deviceUID);
    stopEngine();
    m_hoert = false;
    m_usingVP = false;
    // A muted or paused microphone stays off; the next unmute or resume starts it without voice processing.
    neuStarten();
}

void MicCapture::setzeStumm(bool an)
{
    std::lock_guard lock(m_mutex);
    const double owed = m_zeitachse.setzeStumm(an, Clock::now());
    if (an) {
        if (m_hoert) {
            stopEngine();
            m_hoert = false;
        }
        return;
    }
    stilleAnhaengen(owed);
    neuStarten();
}

void MicCapture::setzePause(bool an)
{
    setzePause(an, Clock::now());
}

void MicCapture::setzePause(bool an, const QDateTime& jetzt)
{
    std::lock_guard lock(m_mutex);
    if (an == m_zeitachse.pausiert)
        return;
    m_zeitachse.setzePause(an, jetzt);
    if (an) {
        m_pauseSeit = jetzt;
        if (m_hoert) {
            stopEngine();
            m_hoert = false;
        }
        return;
    }
    if (m_pauseSeit)
        m_pausiertSek += std::max(0.0, double(m_pauseSeit->msecsTo(jetzt)) / 1000.0);
    m_pauseSeit.reset();
    neuStarten();
}

void MicCapture::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    QMetaObject::invokeMethod(m_watchdogTimer.get(), &QTimer::stop);
    if (m_hoert) {
        stopEngine();
        m_hoert = false;
    }
    // A restart that never delivered still owes the time since it, as the system track has it.
    if (m_lueckeOffen && !m_verloren && !m_zeitachse.stumm && !m_zeitachse.pausiert)
        stilleBis(sekundenSeitStart() - m_pausiertSek);
    stilleAnhaengen(m_zeitachse.abschluss(Clock::now()));
    m_file.reset();
    m_dateiFormat.reset();
    m_verbindung.reset();
}

} // namespace kx
