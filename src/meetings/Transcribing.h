#pragma once

#include "model/Segment.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kx {

// One progress report of a transcription engine.
struct TranscribeStatus {
    QString message;                // a German status line for the user
    std::optional<double> fraction; // share of the work done, 0 to 1, where known

    // A report built without a braced list (g++ 12 miscompiles those inside coroutines).
    static TranscribeStatus von(QString message, std::optional<double> fraction = std::nullopt)
    {
        TranscribeStatus s;
        s.message = std::move(message);
        s.fraction = fraction;
        return s;
    }

    bool operator==(const TranscribeStatus&) const = default;
};

// A transcription engine: turns an audio file into timed segments. The work
// runs off the calling thread; onProgress may be called from any thread,
// also concurrently. Failures are thrown as MeetingFehler (or a subclass)
// whose message is shown to the user.
class Transcribing {
public:
    using Progress = std::function<void(const TranscribeStatus&)>;

    virtual ~Transcribing() = default;
    virtual QCoro::Task<std::vector<Segment>> transcribe(QString path, Progress onProgress) const = 0;
};

} // namespace kx
