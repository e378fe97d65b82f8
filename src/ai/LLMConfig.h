#pragma once

#include "base/JsonCoding.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace kx {

// The selectable LLM services, stored by their raw value.
enum class ProviderPreset { torbelHub, openai, anthropic, ollama, custom };

template<> struct EnumCoding<ProviderPreset> {
    static constexpr std::array values{
        std::pair{ProviderPreset::torbelHub, std::string_view("torbelHub")},
        std::pair{ProviderPreset::openai, std::string_view("openai")},
        std::pair{ProviderPreset::anthropic, std::string_view("anthropic")},
        std::pair{ProviderPreset::ollama, std::string_view("ollama")},
        std::pair{ProviderPreset::custom, std::string_view("custom")},
    };
};

// What a preset offers when the settings hold no value of their own.
struct ProviderPresetInfo {
    static QString uiLabel(ProviderPreset preset);
    static QString defaultBaseURL(ProviderPreset preset);
    static QString defaultModel(ProviderPreset preset);
};

// The two wire formats: streamed chat completions and streamed messages.
enum class APIStyle { openAI, anthropic };

// The configuration every LLM task reads afresh. Nothing here is trimmed:
// the values stand as the user entered them.
struct LLMConfig {
    ProviderPreset provider = ProviderPreset::torbelHub;
    QString baseURL;
    QString model;
    QString apiKey;

    // The in-house hub speaks the messages format for Claude models only.
    APIStyle apiStyle() const;
    // A local Ollama server needs no key; a base address of blanks counts as given.
    bool isConfigured() const;
    // A key or model with a control character (a line break, say) would end
    // up raw in the request headers; such a configuration is refused.
    bool hatSteuerzeichen() const;

    bool operator==(const LLMConfig&) const = default;
};

} // namespace kx
