#include "app/SchriftVorlauf.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace kx {

SchriftVorlauf::SchriftVorlauf()
{
    try {
        m_faden = std::thread([] {
            FcInit();
            // Qt's font database, shared by all threads, takes its list of fonts from it.
            QFontDatabase::families();
        });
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
