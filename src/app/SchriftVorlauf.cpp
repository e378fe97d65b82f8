#include "app/SchriftVorlauf.h"

#include <QFontDatabase>
#include <QStringList>

#include <exception>

namespace kx {

SchriftVorlauf::SchriftVorlauf()
{
    try {
        m_faden = std::thread([] {
            try {
                // Qt's font database, shared by all threads, reads fontconfig's
                // configuration and its list of fonts as it is first asked.
                (void)QFontDatabase::families();
            } catch (...) {
                // Out of memory here: the UI thread reads it at its first font
                // and fails there with the program's own message.
            }
        });
    } catch (const std::exception&) {
        // No thread (refused, or no memory for it): the UI thread reads the
        // configuration itself at its first font.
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
