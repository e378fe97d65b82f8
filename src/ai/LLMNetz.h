#pragma once

#include "ai/AIError.h"
#include "ai/LLMAbbruch.h"
#include "ai/LLMConfig.h"

#include "base/Netzwerk.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <chrono>
#include <optional>

namespace kx {

// The HTTP session of the LLM client: one thread of its own that posts the
// requests and reads the streamed answers, so the thread that waits for an
// answer spends no time on the stream. Shared by all tasks.
namespace LLMNetz {

struct Ergebnis {
    QString antwort;
    std::optional<int> httpStatus;              // a status other than 200, or -1 for no HTTP answer
    std::optional<LLMTransferFehler> transfer;  // the transfer failed
};

// Posts the request's body once, never following a redirect, and reads the
// stream in the given format. A stream that brings no data for zeitlimit()
// fails as timed out.
QFuture<Ergebnis> senden(NetzAnfrage anfrage, APIStyle stil, LLMAbbruch abbruch);

// Without data for this long a transfer ends as timed out (600 s).
std::chrono::milliseconds zeitlimit();
// Tests shorten it.
void setZeitlimit(std::chrono::milliseconds limit);
// The largest answer body read (64 MB); a larger one ends as tooLarge. Tests
// make it small; none: the default.
void setAntwortGrenze(std::optional<qint64> bytes);

// Ends every transfer and stops the session thread, waiting for it (and
// for Qt's own network thread). Call it before a process ends through
// exit(): exit() must not run while that thread is inside the socket code.
// Later transfers fail as cancelled.
void herunterfahren();

} // namespace LLMNetz

} // namespace kx
