#pragma once

#include "ai/LLMConfig.h"

#include <QString>

namespace kx {

// Where the provider configuration lives: provider, address and model in
// the user defaults, the access key in `llm.key` in the data folder. No
// cache: every load() reads afresh, so a change takes effect with the next
// task. Only writing the key reports an error.
namespace LLMSettingsStore {

// The configuration in force now. Saved settings win; without a saved
// provider the environment configures the in-house hub.
LLMConfig load();
// Writes provider, address and model as given, then the key. False, with
// a German reason in error, when the key or model holds a control character
// (then nothing is written) or the key could not be written (the user
// defaults are written then).
bool save(const LLMConfig& config, QString* error = nullptr);

// The key from `llm.key`, trimmed; else a legacy secret-store key, which is
// moved into the key file once; else empty text.
QString loadKey();
// Replaces `llm.key` atomically, owner-only from its first byte. An empty
// key leaves an empty file. False, with a German reason in error, on failure.
bool saveKey(const QString& key, QString* error = nullptr);
// The address of `llm.key`.
QString keyFile();

} // namespace LLMSettingsStore

} // namespace kx
