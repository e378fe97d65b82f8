#include "meetings/AudioDatei.h"

#include <QFile>

#include <sndfile.h>

namespace kx {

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
    info.format = art == Art::cafFloat ? (SF_FORMAT_CAF | SF_FORMAT_FLOAT) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QFile::remove(pfad);
    SNDFILE* datei = sf_open(QFile::encodeName(pfad).constData(), SFM_WRITE, &info);
    if (!datei) {
        if (fehler)
            *fehler = QString::fromUtf8(sf_strerror(nullptr));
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
    SNDFILE* datei = sf_open(QFile::encodeName(pfad).constData(), SFM_READ, &info);
    if (!datei) {
        if (fehler)
            *fehler = QString::fromUtf8(sf_strerror(nullptr));
        return nullptr;
    }
    return std::unique_ptr<AudioDatei>(new AudioDatei(datei, info.samplerate, info.channels, info.frames, false));
}

bool AudioDatei::schreibe(const float* interleaved, qint64 frames)
{
    if (frames <= 0)
        return true;
    const sf_count_t geschrieben = sf_writef_float(m_datei, interleaved, frames);
    if (geschrieben != frames) {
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
    return QString::fromUtf8(sf_strerror(m_datei));
}

} // namespace kx
