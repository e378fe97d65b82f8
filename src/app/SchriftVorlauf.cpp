#include "app/SchriftVorlauf.h"

#include "base/Speichermangel.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <new>
#include <system_error>
#include <utility>

namespace kx {

namespace {

void konfigurationLesen()
{
    FcInit();
}

// Qt's font database, shared by all threads, takes its list of fonts from fontconfig.
void datenbankFuellen()
{
    QFontDatabase::families();
}

} // namespace

SchriftVorlauf::SchriftVorlauf() : SchriftVorlauf({konfigurationLesen, datenbankFuellen}) {}

SchriftVorlauf::SchriftVorlauf(std::vector<Schritt> schritte) : m_schritte(std::move(schritte))
{
    try {
        const Speichermangel::Erwartet erwartet;
        m_faden = std::thread([this] { vorausArbeiten(); });
    } catch (const std::system_error&) {
        // No thread: the UI thread does the steps itself before its first font.
    } catch (const std::bad_alloc&) {
    }
}

SchriftVorlauf::~SchriftVorlauf()
{
    if (m_faden.joinable())
        m_faden.join();
}

void SchriftVorlauf::vorausArbeiten()
{
    // What the thread throws would end the process at once; a step that
    // ran out of memory is left to the UI thread instead.
    try {
        const Speichermangel::Erwartet erwartet;
        for (; m_fertig < m_schritte.size(); ++m_fertig)
            m_schritte[m_fertig]();
    } catch (const std::bad_alloc&) {
    }
}

void SchriftVorlauf::abwarten()
{
    if (m_faden.joinable())
        m_faden.join();
    for (; m_fertig < m_schritte.size(); ++m_fertig)
        m_schritte[m_fertig]();
}

} // namespace kx
