#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace kx {

// The recogniser of one language's model. It lives in the speech module
// (PocketSphinx and its numeric libraries), loaded on the first transcription.
class Spracherkennung {
public:
    // A recognised token with its first and last frame (100 per second),
    // as the engine names it: sentence marks and noise included.
    struct Wort {
        QString text;
        int ersterFrame = 0;
        int letzterFrame = 0;
    };

    virtual ~Spracherkennung() = default;

    virtual void beginnen() = 0;
    virtual void speisen(const short* samples, qint64 n) = 0;
    // The hypothesis of the running utterance.
    virtual QString hypothese() = 0;
    // Ends the utterance; its tokens in time order.
    virtual std::vector<Wort> beenden() = 0;

    // The recogniser of the model's files at the sample rate; throws
    // TranscribeError (noRecognizer) when the module or the model does not load.
    static std::unique_ptr<Spracherkennung> oeffnen(const QString& akustik, const QString& sprache,
                                                    const QString& woerterbuch, int rate);

    // The module's file and its entry: a new recogniser, or null when the model does not load.
    static constexpr char modulDatei[] = "kontorix-sprache.so";
    static constexpr char eintrag[] = "kx_spracherkennung_oeffnen";
    using Oeffnen = Spracherkennung* (*)(const char* akustik, const char* sprache, const char* woerterbuch, int rate);
};

} // namespace kx
