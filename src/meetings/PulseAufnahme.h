#pragma once

#include "meetings/AudioModul.h"

#include <QString>

#include <functional>
#include <memory>

namespace kx {

class PulseVerbindung;

// One record stream from a source of the sound server, always in 32-bit
// float at a fixed rate and channel count (the server converts). Its data
// arrive on the connection's loop thread, in blocks of about `blockFrames`.
class PulseAufnahme {
public:
    using Daten = std::function<void(const float* interleaved, qint64 frames)>;
    // The stream ended without being asked to: the server's error code and its German reason.
    using Abbruch = std::function<void(int paFehler, const QString& grund)>;
    // Called once, just before the first block is handed over: how many
    // seconds ago the server captured that block's first frame, by a fresh
    // timing of the stream asked for when its first data came (the data
    // waiting in it and the source's latency). Negative for an output's
    // monitor, whose data come before they are played.
    using Beginn = std::function<void(double alterSek)>;

    // Connects and waits until the stream runs; throws MeetingFehler. The
    // stream stays on its source: when the source goes away (or the server),
    // it ends and `abbruch` is called once, on the loop thread, instead of
    // the server moving it to another source.
    PulseAufnahme(PulseVerbindung& verbindung, const QString& quelle, int rate, int kanaele, int blockFrames,
                  Daten daten, Abbruch abbruch = {}, Beginn beginn = {});
    // Disconnects; once it returns, no more data arrive.
    ~PulseAufnahme();
    PulseAufnahme(const PulseAufnahme&) = delete;
    PulseAufnahme& operator=(const PulseAufnahme&) = delete;

private:
    std::unique_ptr<AudioModul::Aufnahme> m_stream;
};

} // namespace kx
