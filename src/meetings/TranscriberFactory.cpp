/*
 * Reads the settings on every call and builds the matching engine, so a changed setting counts
 * from the next engine made.
 */
#include "meetings/TranscriberFactory.h"

#include "meetings/AppSettings.h"
#include "meetings/Transcriber.h"
#include "meetings/WhisperTranscriber.h"

namespace kx::TranscriberFactory {

std::unique_ptr<Transcribing> make()
{
    // Every value other than whisper ends here.
    if (AppSettings::engine() != TranscriptionEngine::whisper)
        return std::make_unique<Transcriber>(AppSettings::language());
    const QString model = modelName(AppSettings::whisperQuality());
    return std::make_unique<WhisperTranscriber>(model, QStringLiteral("de"), QStringLiteral("ane"),
                                                WhisperTranscriber::autoWorkers(model));
}

} // namespace kx::TranscriberFactory
