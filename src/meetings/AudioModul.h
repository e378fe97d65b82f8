#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kx {

// The calls into the sound server (PulseAudio), libsndfile and soxr. They
// live in the audio module, loaded on the first use of any of them, so that
// these libraries and the codecs they pull in stay out of the start. The
// module answers the libraries' own error codes; their German texts are made
// on this side (PulseVerbindung, AudioDatei).
class AudioModul {
public:
    static constexpr char modulDatei[] = "kontorix-audio.so";
    static constexpr char eintrag[] = "kx_audiomodul";
    using Eintrag = AudioModul* (*)();

    // The loaded module, loaded on the first call; nothing and the German
    // reason in `fehler` when it does not load.
    [[nodiscard]] static AudioModul* laden(QString* fehler);

    virtual ~AudioModul() = default;

    // One open file of libsndfile; closed when it goes.
    class Datei {
    public:
        virtual ~Datei() = default;
        // Frames written, fewer on failure (errno tells why).
        virtual qint64 schreibe(const float* interleaved, qint64 frames) = 0;
        virtual qint64 lese(float* interleaved, qint64 frames) = 0;
        virtual qint64 lese(short* interleaved, qint64 frames) = 0;
        virtual bool springe(qint64 frame) = 0;
        // libsndfile's code of the last failure (SF_ERR_…).
        virtual int fehler() const = 0;
    };
    struct DateiInfo {
        int rate = 0;
        int kanaele = 0;
        qint64 laenge = 0;
    };
    // Creates a file: CAF of little-endian floats, or 16-bit WAV. Nothing and
    // libsndfile's code in `fehler` on failure; errno is left as the library left it.
    virtual std::unique_ptr<Datei> dateiSchreiben(const QByteArray& pfad, bool cafFloat, int rate, int kanaele,
                                                  int* fehler) = 0;
    virtual std::unique_ptr<Datei> dateiLesen(const QByteArray& pfad, DateiInfo* info, int* fehler) = 0;

    // One mono float resampler of high quality.
    class Wandler {
    public:
        virtual ~Wandler() = default;
        // Takes up to `frames` samples (a null input flushes) and gives up to
        // `platz`; false when the resampler fails.
        virtual bool verarbeiten(const float* rein, std::size_t frames, std::size_t* genommen, float* aus,
                                 std::size_t platz, std::size_t* erzeugt) = 0;
    };
    // Nothing when the rates cannot be converted.
    virtual std::unique_ptr<Wandler> wandler(double vonRate, double nachRate) = 0;

    // An input of the sound server.
    struct Quelle {
        QString name;
        QString beschreibung;
        bool hardware = false;
        bool monitor = false; // the monitor of a sink
        QString echoMaster;   // for an echo-cancel source: the source it cancels for
        int rate = 0;
        int kanaele = 0;
    };

    // A record stream; once it is gone, no more data arrive.
    class Aufnahme {
    public:
        virtual ~Aufnahme() = default;
    };
    using Daten = std::function<void(const float* interleaved, qint64 frames)>;
    using Abbruch = std::function<void(int paFehler)>;
    using Beginn = std::function<void(double alterSek)>;

    // A playback stream that asks for its samples; once it is gone, nothing more is asked.
    class Wiedergabe {
    public:
        virtual ~Wiedergabe() = default;
        virtual void anhalten(bool an) = 0;
        // Drops what the server still holds, and asks for samples again after an end.
        virtual void leeren() = 0;
    };
    // Fills up to `frames` frames; fewer than one means the end.
    using Fuellen = std::function<qint64(float* interleaved, qint64 frames)>;
    using Fertig = std::function<void()>;

    // A connection to the sound server with a loop thread of its own; the
    // streams' callbacks run there, holding the loop's lock (which is recursive).
    class Verbindung {
    public:
        virtual ~Verbindung() = default;
        virtual void sperren() = 0;
        virtual void entsperren() = 0;
        // The server's code of the connection's last error (PA_ERR_…).
        virtual int letzterFehler() const = 0;
        // Names of the default output and input.
        virtual std::pair<QString, QString> standardNamen() = 0;
        virtual std::optional<QString> monitorVon(const QString& ausgabe) = 0;
        virtual std::vector<Quelle> quellen() = 0;
        // A running record stream of 32-bit floats pinned to its source; nothing
        // on failure, with `angelegt` telling whether the stream was made at all.
        virtual std::unique_ptr<Aufnahme> aufnahme(const QString& quelle, int rate, int kanaele, int blockFrames,
                                                   Daten daten, Abbruch abbruch, Beginn beginn, bool* angelegt) = 0;
        // A running playback stream on the default output; nothing on failure.
        virtual std::unique_ptr<Wiedergabe> wiedergabe(int rate, int kanaele, Fuellen fuellen, Fertig fertig) = 0;
    };
    // Connects without starting a server; nothing on failure, with the reason
    // in `grund` or, when the server gave one, its code in `paFehler`.
    virtual std::unique_ptr<Verbindung> verbinden(const char* clientName, QString* grund, int* paFehler) = 0;
};

} // namespace kx
