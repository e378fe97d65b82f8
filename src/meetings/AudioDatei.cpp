#include "meetings/AudioDatei.h"

#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QFile>

#include <sndfile.h>

#include <cerrno>

namespace kx {

namespace {

// The German reason of a libsndfile error; a system error takes the system's code.
QString fehlerText(int code, int systemFehler)
{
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

AudioDatei::AudioDatei(SNDFILE* datei, int rate, int kanaele, qint64 laenge, bool schreibend)
    : m_datei(datei), m_rate(rate), m_kanaele(kanaele), m_laenge(laenge), m_schreibend(schreibend)
{
}

AudioDatei::~AudioDatei()
{
    sf_close(m_datei);
}

std::unique_ptr<AudioDatei> AudioDatei::schreiben(const QString& pfad, Art art, int rate, int kanaele, QString* fehler)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = kanaele;
    // Little-endian floats: the machine's own order, so tracks are written and read without byte swaps.
    info.format = art == Art::cafFloat ? (SF_FORMAT_CAF | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE)
                                       : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QFile::remove(pfad);
    errno = 0;
    SNDFILE* datei = sf_open(QFile::encodeName(pfad).constData(), SFM_WRITE, &info);
    if (!datei) {
        const int systemFehler = errno;
        if (fehler)
            *fehler = fehlerText(sf_error(nullptr), systemFehler);
        return nullptr;
    }
    // Float samples beyond full scale are clipped rather than wrapped when written as integers.
    sf_command(datei, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A track stays readable up to its last block if the program ends abruptly.
    if (art == Art::cafFloat)
        sf_command(datei, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return std::unique_ptr<AudioDatei>(new AudioDatei(datei, rate, kanaele, 0, true));
}

std::unique_ptr<AudioDatei> AudioDatei::lesen(const QString& pfad, QString* fehler)
{
    SF_INFO info{};
    errno = 0;
    SNDFILE* datei = sf_open(QFile::encodeName(pfad).constData(), SFM_READ, &info);
    if (!datei) {
        const int systemFehler = errno;
        if (fehler)
            *fehler = fehlerText(sf_error(nullptr), systemFehler);
        return nullptr;
    }
    return std::unique_ptr<AudioDatei>(new AudioDatei(datei, info.samplerate, info.channels, info.frames, false));
}

bool AudioDatei::schreibe(const float* interleaved, qint64 frames)
{
    if (frames <= 0)
        return true;
    errno = 0;
    const sf_count_t geschrieben = sf_writef_float(m_datei, interleaved, frames);
    if (geschrieben != frames) {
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
    const sf_count_t gelesen = sf_readf_float(m_datei, interleaved, frames);
    if (gelesen == 0 && sf_error(m_datei) != SF_ERR_NO_ERROR)
        return -1;
    return gelesen;
}

qint64 AudioDatei::lese(short* interleaved, qint64 frames)
{
    const sf_count_t gelesen = sf_readf_short(m_datei, interleaved, frames);
    if (gelesen == 0 && sf_error(m_datei) != SF_ERR_NO_ERROR)
        return -1;
    return gelesen;
}

bool AudioDatei::springe(qint64 frame)
{
    return !m_schreibend && sf_seek(m_datei, frame, SEEK_SET) >= 0;
}

QString AudioDatei::letzterFehler() const
{
    return fehlerText(sf_error(m_datei), m_systemFehler);
}

} // namespace kx
