#pragma once

#include "ai/LLMConfig.h"

#include <QString>

#include <functional>

class QObject;

namespace kx {

// Where the provider configuration lives: provider, address and model in
// the user defaults, the access key in `llm.key` in the data folder. No
// cache: every load() reads afresh, so a change takes effect with the next
// task. Only writing the key reports an error.
namespace LLMSettingsStore {

// The configuration in force now. Saved settings win; without a saved
// provider the environment configures the in-house hub.
LLMConfig load();
// Writes the key, then provider, address and model as given, in one write
// with the key's tie: load() gives a key only with the settings it was
// saved with. False, with a German reason in error, when the key or model
// holds a control character (then nothing is written) or the key could not
// be written (the user defaults are written then, and the old key no
// longer goes with them).
[[nodiscard]] bool save(const LLMConfig& config, QString* error = nullptr);

// The key from `llm.key`, trimmed, or empty text. (A key of the legacy
// secret store comes in once at start: LLMEinstellungen.)
QString loadKey();
// Moves a key of the legacy secret store into the key file when that holds
// none: reads the item without waiting (the answer comes through the event
// loop of kontext's thread), writes the file and deletes the old item once
// the file holds the same key (else the item stays, so the key is not
// lost). fertig(true) when a key was moved.
void altenSchluesselUmziehen(QObject* kontext, std::function<void(bool verschoben)> fertig);
// Replaces `llm.key` atomically, owner-only from its first byte, and ties
// the settings to it. An empty key leaves an empty file. False, with a
// German reason in error, on failure.
[[nodiscard]] bool saveKey(const QString& key, QString* error = nullptr);
// The address of `llm.key`.
QString keyFile();

} // namespace LLMSettingsStore

} // namespace kx
