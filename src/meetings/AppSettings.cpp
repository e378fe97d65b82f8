/*
 * Maps the transcription settings between their stored text, their enum values and the names shown
 * or used for a model. The getters in AppSettings fetch the text through gelesen on each call and
 * turn unknown text into a default, so they have no error result. The strings compared there must
 * match those from rawValue, or a saved choice would not be recognised.
 */
#include "meetings/AppSettings.h"

#include "base/UserDefaults.h"
#include "meetings/Hauptthread.h"

#include <QCoreApplication>

namespace kx {

QString rawValue(TranscriptionEngine engine)
{
    return engine == TranscriptionEngine::whisper ? QStringLiteral("whisper") : QStringLiteral("apple");
}

QString uiLabel(TranscriptionEngine engine)
{
    return engine == TranscriptionEngine::whisper
        ? QCoreApplication::translate("kx::TranscriptionEngine", "Whisper (offline)")
        : QCoreApplication::translate("kx::TranscriptionEngine", "System (PocketSphinx)");
}

QString rawValue(WhisperQuality quality)
{
    switch (quality) {
    case WhisperQuality::base:
        return QStringLiteral("base");
    case WhisperQuality::small:
        return QStringLiteral("small");
    case WhisperQuality::largeV3:
        return QStringLiteral("largeV3");
    }
    // Reached only by a value outside the enum; it gives the same default as whisperQuality().
    return QStringLiteral("small");
}

QString modelName(WhisperQuality quality)
{
    // Only the large model's name differs from its stored text. The two must not be mixed up:
    // "large-v3" in the settings would be read as small.
    return quality == WhisperQuality::largeV3 ? QStringLiteral("large-v3") : rawValue(quality);
}

namespace AppSettings {

namespace {

QString gelesen(const QString& key, const QString& fallback = {})
{
    return aufHauptthread([&] { return UserDefaults::shared().stringValue(key, fallback); });
}

} // namespace

TranscriptionEngine engine()
{
    return gelesen(QStringLiteral("transcriptionEngine")) == QLatin1String("whisper") ? TranscriptionEngine::whisper
                                                                      : TranscriptionEngine::apple;
}

WhisperQuality whisperQuality()
{
    const QString text = gelesen(whisperQualityDefault.key);
    if (text == QLatin1String("base"))
        return WhisperQuality::base;
    if (text == QLatin1String("largeV3"))
        return WhisperQuality::largeV3;
    return WhisperQuality::small;
}

QString language()
{
    const QString text = gelesen(QStringLiteral("transcriptionLanguage"));
    // An empty stored value counts as unset, so callers do not get an empty language.
    return text.isEmpty() ? QStringLiteral("de-DE") : text;
}

} // namespace AppSettings

} // namespace kx
