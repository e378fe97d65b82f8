/*
 * Opens, reads and writes audio files through the audio module and turns its failures into German
 * messages. The factories schreiben and lesen load the module first and return an object only once
 * the file is open, so the other methods can use m_datei without a test. Failures reach the caller
 * in two ways: the factories fill the optional fehler text, while later calls return a status and
 * letzterFehler gives the reason.
 */
#include "meetings/AudioDatei.h"

#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QFile>

// Only the error codes: the library itself is in the audio module.
#include <sndfile.h>

#include <cerrno>

namespace kx {

namespace {

// The German reason of a libsndfile error; a system error takes the system's code.
QString fehlerText(int code, int systemFehler)
{
    // The system's reason is also used when the library reports no error of its own, as can happen
    // after a short write. Without a system code the library's code decides.
    if ((code == SF_ERR_SYSTEM || code == SF_ERR_NO_ERROR) && systemFehler != 0)
        return systemFehlerText(systemFehler);
    switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return QCoreApplication::translate("kx::AudioDatei", "Audioformat nicht erkannt");
    case SF_ERR_MALFORMED_FILE:
        return QCoreApplication::translate("kx::AudioDatei", "Die Audiodatei ist beschädigt");
    case SF_ERR_UNSUPPORTED_ENCODING:
        return QCoreApplication::translate("kx::AudioDatei", "Die Kodierung der Audiodatei wird nicht unterstützt");
    default:
        return QCoreApplication::translate("kx::AudioDatei", "Fehler der Audiobibliothek (%1)").arg(code);
    }
}

} // namespace

AudioDatei::AudioDatei(std::unique_ptr<AudioModul::Datei> datei, int rate, int kanaele, qint64 laenge)
    : m_datei(std::move(datei)), m_rate(rate), m_kanaele(kanaele), m_laenge(laenge)
{
}

AudioDatei::~AudioDatei() = default;

std::unique_ptr<AudioDatei> AudioDatei::schreiben(const QString& pfad, Art art, int rate, int kanaele, QString* fehler)
{
    QString modulFehler;
    AudioModul* modul = AudioModul::laden(&modulFehler);
    if (!modul) {
        if (fehler)
            *fehler = modulFehler;
        return nullptr;
    }
    QFile::remove(pfad);
    // Cleared after the removal, whose own failure, such as a file that did not exist, must not be
    // reported as the reason for a failed open.
    errno = 0;
    int code = SF_ERR_NO_ERROR;
    auto datei = modul->dateiSchreiben(QFile::encodeName(pfad), art == Art::cafFloat, rate, kanaele, &code);
    if (!datei) {
        // Saved at once, since later calls may change errno before the message is built.
        const int systemFehler = errno;
        if (fehler)
            *fehler = fehlerText(code, systemFehler);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here. The length starts at 0
    // and grows with each write.
    return std::unique_ptr<AudioDatei>(new AudioDatei(std::move(datei), rate, kanaele, 0));
}

std::unique_ptr<AudioDatei> AudioDatei::lesen(const QString& pfad, QString* fehler)
{
    QString modulFehler;
    AudioModul* modul = AudioModul::laden(&modulFehler);
    if (!modul) {
        if (fehler)
            *fehler = modulFehler;
        return nullptr;
    }
    // Clears an older value, so that a system code found after a failed open does not stem from an
    // earlier call.
    errno = 0;
    int code = SF_ERR_NO_ERROR;
    AudioModul::DateiInfo info;
    auto datei = modul->dateiLesen(QFile::encodeName(pfad), &info, &code);
    if (!datei) {
        const int systemFehler = errno;
        if (fehler)
            *fehler = fehlerText(code, systemFehler);
        return nullptr;
    }
    return std::unique_ptr<AudioDatei>(new AudioDatei(std::move(datei), info.rate, info.kanaele, info.laenge));
}

// Zero or negative frames count as success and do not reach the module. After a short write the
// frames that did get through are still counted: 512 of 1024 adds 512 to the length and returns
// false.
bool AudioDatei::schreibe(const float* interleaved, qint64 frames)
{
    if (frames <= 0)
        return true;
    errno = 0;
    const qint64 geschrieben = m_datei->schreibe(interleaved, frames);
    if (geschrieben != frames) {
        // EIO stands in when the system gave no code, so letzterFehler has a reason even if the
        // library reports none.
        m_systemFehler = errno != 0 ? errno : EIO;
        if (geschrieben > 0)
            m_laenge += geschrieben;
        return false;
    }
    m_laenge += frames;
    return true;
}

qint64 AudioDatei::lese(float* interleaved, qint64 frames)
{
    const qint64 gelesen = m_datei->lese(interleaved, frames);
    // Zero frames can mean the end or a failure, and only the library's error code tells them
    // apart. A read that delivered some frames returns their number without this check.
    if (gelesen == 0 && m_datei->fehler() != SF_ERR_NO_ERROR)
        return -1;
    return gelesen;
}

qint64 AudioDatei::lese(short* interleaved, qint64 frames)
{
    const qint64 gelesen = m_datei->lese(interleaved, frames);
    if (gelesen == 0 && m_datei->fehler() != SF_ERR_NO_ERROR)
        return -1;
    return gelesen;
}

bool AudioDatei::springe(qint64 frame)
{
    return m_datei->springe(frame);
}

QString AudioDatei::letzterFehler() const
{
    // m_systemFehler keeps the code of the last failed write and is not cleared by later calls; it
    // matters only when the library reports a system error or none.
    return fehlerText(m_datei->fehler(), m_systemFehler);
}

} // namespace kx
