#pragma once

#include "meetings/Transcribing.h"

#include <memory>

namespace kx {

// Builds the engine the settings ask for at this moment: Whisper with the
// chosen model size, otherwise the system engine for the language setting.
namespace TranscriberFactory {

std::unique_ptr<Transcribing> make();

} // namespace TranscriberFactory

} // namespace kx
