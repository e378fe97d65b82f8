#pragma once

#include "base/UserDefault.h"

#include <QString>

namespace kx {

// The engine that turns a meeting's audio into a transcript.
enum class TranscriptionEngine { apple, whisper };

// The Whisper model size; each case stands for one model.
enum class WhisperQuality { base, small, largeV3 };

inline const UserDefault<QString> whisperQualityDefault{QStringLiteral("whisperQuality"), QStringLiteral("small")};
// Whether a clean transcription removes the meeting's audio files.
inline const UserDefault<bool> deleteAudioDefault{QStringLiteral("deleteAudioAfterTranscribe"), false};

QString rawValue(TranscriptionEngine engine);
QString uiLabel(TranscriptionEngine engine);
QString rawValue(WhisperQuality quality);
QString modelName(WhisperQuality quality);

// The transcription settings, read from the user defaults at every access
// (nothing cached), so a change applies to the next transcription.
namespace AppSettings {

// "transcriptionEngine": exactly "whisper" is Whisper, anything else the system engine.
TranscriptionEngine engine();
// "whisperQuality": exactly "base" or "largeV3", anything else small.
WhisperQuality whisperQuality();
// "transcriptionLanguage": the language of the system engine, default "de-DE".
QString language();

} // namespace AppSettings

} // namespace kx
