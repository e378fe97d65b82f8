/*
 * Maps a provider preset to its label, default address and default model, and derives from a
 * filled-in configuration which wire format to use and whether it can be used at all. The lookups
 * hold no state and do not write their defaults into a configuration: one with an empty base
 * address counts as not configured even if its preset has a default.
 */
#include "ai/LLMConfig.h"

#include <algorithm>

#include <QCoreApplication>

namespace kx {

QString ProviderPresetInfo::uiLabel(ProviderPreset preset)
{
    switch (preset) {
    case ProviderPreset::torbelHub:
        return QStringLiteral("Torbel AI Hub");
    case ProviderPreset::openai:
        return QStringLiteral("OpenAI");
    case ProviderPreset::anthropic:
        return QStringLiteral("Claude (Anthropic)");
    case ProviderPreset::ollama:
        return QCoreApplication::translate("ProviderPreset", "Ollama (lokal)");
    case ProviderPreset::custom:
        return QCoreApplication::translate("ProviderPreset", "OpenAI-kompatibel (eigene)");
    }
    // Reached only by a value outside the enumeration. The switch has no default branch, so
    // compilers can warn when a new preset is not handled.
    return {};
}

QString ProviderPresetInfo::defaultBaseURL(ProviderPreset preset)
{
    switch (preset) {
    case ProviderPreset::openai:
        return QStringLiteral("https://api.openai.com/v1");
    case ProviderPreset::anthropic:
        return QStringLiteral("https://api.anthropic.com");
    case ProviderPreset::ollama:
        return QStringLiteral("http://localhost:11434/v1");
    case ProviderPreset::torbelHub: // the firm's gateway always comes from the user or the environment
    case ProviderPreset::custom:
        return {};
    }
    return {};
}

QString ProviderPresetInfo::defaultModel(ProviderPreset preset)
{
    switch (preset) {
    case ProviderPreset::torbelHub:
        return QStringLiteral("claude-sonnet-4-6");
    case ProviderPreset::openai:
        return QStringLiteral("gpt-4o");
    case ProviderPreset::anthropic:
        return QStringLiteral("claude-opus-4-8");
    case ProviderPreset::ollama:
        return QStringLiteral("llama3.1");
    case ProviderPreset::custom:
        return {};
    }
    return {};
}

APIStyle LLMConfig::apiStyle() const
{
    switch (provider) {
    case ProviderPreset::anthropic:
        return APIStyle::anthropic;
    // The hub's format depends on the model name, ignoring case: "claude-sonnet-4-6" selects the
    // messages format, "gpt-4o" chat completions. An empty name also falls to chat completions.
    case ProviderPreset::torbelHub:
        return model.toLower().startsWith(QLatin1String("claude")) ? APIStyle::anthropic : APIStyle::openAI;
    case ProviderPreset::openai:
    case ProviderPreset::ollama:
    case ProviderPreset::custom:
        return APIStyle::openAI;
    }
    return APIStyle::openAI;
}

bool LLMConfig::hatSteuerzeichen() const
{
    // The category covers tabs and line breaks, but not ordinary blanks.
    const auto steuer = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    return steuer(apiKey) || steuer(model);
}

bool LLMConfig::isConfigured() const
{
    // The custom preset needs a key too. The model is not looked at here.
    return !baseURL.isEmpty() && (provider == ProviderPreset::ollama || !apiKey.isEmpty());
}

} // namespace kx
