#pragma once

#include "meetings/AudioModul.h"

#include <QString>

#include <memory>

namespace kx {

// One audio file through libsndfile (in the audio module): the CAF tracks of a recording (32-bit
// float), the mixer's 16-bit WAV, and any file a reader is asked to open.
// Samples travel as interleaved floats (or 16-bit integers for the speech
// recogniser); libsndfile converts to and from the file's own format.
class AudioDatei {
public:
    enum class Art {
        cafFloat, // CAF, 32-bit float
        wav16,    // RIFF WAVE, 16-bit signed little-endian
    };

    // Creates the file for writing (an existing one is replaced). Nothing and
    // the library's message in `fehler` on failure, or the module's when it
    // does not load.
    static std::unique_ptr<AudioDatei> schreiben(const QString& pfad, Art art, int rate, int kanaele,
                                                 QString* fehler = nullptr);
    // Opens any readable audio file.
    static std::unique_ptr<AudioDatei> lesen(const QString& pfad, QString* fehler = nullptr);

    ~AudioDatei();
    AudioDatei(const AudioDatei&) = delete;
    AudioDatei& operator=(const AudioDatei&) = delete;

    int rate() const { return m_rate; }
    int kanaele() const { return m_kanaele; }
    // Frames in the file: its length when reading, what was written so far when writing.
    qint64 laenge() const { return m_laenge; }

    // Appends frames; false (and nothing counted) when the write fails.
    [[nodiscard]] bool schreibe(const float* interleaved, qint64 frames);
    // Reads up to `frames` frames; the number read, 0 at the end, -1 on error.
    qint64 lese(float* interleaved, qint64 frames);
    qint64 lese(short* interleaved, qint64 frames);
    // Moves the read position; false when that is not possible.
    [[nodiscard]] bool springe(qint64 frame);
    // The German reason of the last failure.
    QString letzterFehler() const;

private:
    AudioDatei(std::unique_ptr<AudioModul::Datei> datei, int rate, int kanaele, qint64 laenge);

    std::unique_ptr<AudioModul::Datei> m_datei;
    int m_rate;
    int m_kanaele;
    qint64 m_laenge;
    int m_systemFehler = 0; // errno of the last failed write
};

} // namespace kx
