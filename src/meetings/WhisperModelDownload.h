#pragma once

#include "meetings/Transcribing.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace kx {

// Fetches a Whisper model once into the models folder: streamed into a
// temporary file beside the target and renamed only after its size (from
// Content-Length) and its SHA-256 (where the host names it as the ETag)
// have been checked. A failed or cut-off download leaves nothing behind.
namespace WhisperModelDownload {

// Throws MeetingFehler with a German message.
QCoro::Task<> laden(QUrl adresse, QString ziel, Transcribing::Progress onProgress);

} // namespace WhisperModelDownload

} // namespace kx
