#pragma once

#include "meetings/Transcribing.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace kx {

// Fetches a Whisper model once into the models folder: streamed into a
// temporary file beside the target and renamed only after its size (from
// Content-Length) and its SHA-256 (where the host names it as the ETag)
// have been checked and it looks like a model. A host that names neither
// length nor checksum is refused: a cut transfer could not be told from a
// whole one. A failed or bad download leaves nothing behind.
namespace WhisperModelDownload {

// Throws MeetingFehler with a German message.
QCoro::Task<> laden(QUrl adresse, QString ziel, Transcribing::Progress onProgress);

// How long the host may stay silent (a connection taken and never answered,
// a body that stops) before the download ends with the reason: a minute,
// or what a test sets.
std::chrono::milliseconds stille();
void setStille(std::optional<std::chrono::milliseconds> stille);

// Whether a model file looks whole: the ggml magic number at its start and
// at least the size of a header with vocabulary. `grund` says what is wrong.
[[nodiscard]] bool siehtAusWieModell(const QString& pfad, QString* grund = nullptr);
// The same for the first bytes and the size of a file.
[[nodiscard]] bool siehtAusWieModell(const QByteArray& anfang, qint64 groesse, QString* grund = nullptr);
// Smaller than every real model; an error page or a cut header is below it.
constexpr qint64 mindestGroesse = 1 << 20;

} // namespace WhisperModelDownload

} // namespace kx
