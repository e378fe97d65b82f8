#pragma once

#include "meetings/AudioDatei.h"
#include "support/DateiGrenze.h"

#include <QString>

#include <cmath>
#include <numbers>
#include <vector>

namespace kx::test {

// Writes a CAF float track: a sine of the given amplitude and frequency in
// every channel (frequency 0: a constant of that amplitude).
inline bool schreibeTon(const QString& pfad, int rate, int kanaele, double sekunden, float amplitude,
                        double frequenz = 440.0)
{
    auto datei = AudioDatei::schreiben(pfad, AudioDatei::Art::cafFloat, rate, kanaele);
    if (!datei)
        return false;
    const qint64 frames = qint64(sekunden * rate);
    std::vector<float> block(std::size_t(frames * kanaele));
    for (qint64 f = 0; f < frames; ++f) {
        const float wert = frequenz > 0.0
            ? amplitude * float(std::sin(2.0 * std::numbers::pi * frequenz * double(f) / rate))
            : amplitude;
        for (int k = 0; k < kanaele; ++k)
            block[std::size_t(f * kanaele + k)] = wert;
    }
    return datei->schreibe(block.data(), frames);
}

// All samples of the first channel of a file, as floats.
inline std::vector<float> liesSamples(const QString& pfad, int* rate = nullptr)
{
    auto datei = AudioDatei::lesen(pfad);
    if (!datei)
        return {};
    if (rate)
        *rate = datei->rate();
    std::vector<float> alle(std::size_t(datei->laenge() * datei->kanaele()));
    const qint64 n = datei->lese(alle.data(), datei->laenge());
    std::vector<float> erster;
    for (qint64 f = 0; f < n; ++f)
        erster.push_back(alle[std::size_t(f * datei->kanaele())]);
    return erster;
}

// Speech clips placed one after another with silence between them, written
// as one mono CAF track at the clips' rate; returns where each clip's speech
// begins (its first sample above 0.02), in seconds from the file's start.
inline std::vector<double> sprachFolge(const QString& ziel, const std::vector<QString>& clips, double pauseSekunden,
                                       double vorlaufSekunden = 1.0)
{
    std::vector<float> alle;
    std::vector<double> einsaetze;
    int rate = 0;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        int r = 0;
        const std::vector<float> clip = liesSamples(clips[i], &r);
        if (clip.empty() || (rate && r != rate))
            return {};
        rate = r;
        alle.resize(alle.size() + std::size_t((i == 0 ? vorlaufSekunden : pauseSekunden) * rate), 0.0f);
        std::size_t einsatz = 0;
        while (einsatz < clip.size() && std::fabs(clip[einsatz]) <= 0.02f)
            ++einsatz;
        einsaetze.push_back(double(alle.size() + einsatz) / rate);
        alle.insert(alle.end(), clip.begin(), clip.end());
    }
    alle.resize(alle.size() + std::size_t(rate), 0.0f);
    auto datei = AudioDatei::schreiben(ziel, AudioDatei::Art::cafFloat, rate, 1);
    if (!datei || !datei->schreibe(alle.data(), qint64(alle.size())))
        return {};
    return einsaetze;
}

inline float spitze(const std::vector<float>& s, std::size_t von = 0, std::size_t bis = std::size_t(-1))
{
    float p = 0.0f;
    for (std::size_t i = von; i < std::min(bis, s.size()); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

} // namespace kx::test
