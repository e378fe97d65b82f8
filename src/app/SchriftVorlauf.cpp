#include "app/SchriftVorlauf.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace kx {

SchriftVorlauf::SchriftVorlauf()
{
    try {
        m_faden = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // The UI thread reads the configuration itself at its first font.
    }
}

SchriftVorlauf::~SchriftVorlauf()
{
    abwarten();
}

void SchriftVorlauf::abwarten()
{
    if (m_faden.joinable())
        m_faden.join();
}

} // namespace kx
