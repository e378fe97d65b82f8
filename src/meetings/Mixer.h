#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace kx {

// Turns the tracks of one recording into the 16 kHz mono WAV that the
// transcription engines read, block by block, so memory does not grow with
// the meeting's length. Each track is first converted on its own (channels
// averaged, resampled with soxr) into a working folder beside the output
// ("kontx-mix-<UUID>", removed on every way out); the converted tracks are
// then summed, clamped to full scale and written as 16-bit samples. The
// output appears only when it is whole; the inputs are never changed.
namespace Mixer {

constexpr int outRate = 16000;
constexpr qint64 blockFrames = 65536;

struct MixResult {
    float peak = 0.0f;                  // of the written mix, after clamping
    std::map<QString, float> trackPeaks; // per converted input, by file name, before mixing

    bool operator==(const MixResult&) const = default;
};

// Mixes the inputs (aligned at their first sample) into `output`. Throws
// MixerError: noInput when no input can be read, write (with the German
// reason) when the working files or the output cannot be written,
// badFormat when a block cannot be made.
MixResult mix(const QStringList& inputs, const QString& output);

} // namespace Mixer

} // namespace kx
