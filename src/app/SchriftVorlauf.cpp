#include "app/SchriftVorlauf.h"

#include "base/Speichermangel.h"

#include <QFontDatabase>
#include <QStringList>

#include <new>
#include <system_error>
#include <utility>

namespace kx {

namespace {

// Qt's font database, shared by all threads, reads fontconfig's
// configuration and its list of fonts as it is first asked.
void datenbankFuellen()
{
    (void)QFontDatabase::families();
}

} // namespace

SchriftVorlauf::SchriftVorlauf() : SchriftVorlauf({datenbankFuellen}) {}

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
    // Memory that runs out would end the process here at once; the step is
    // left to the UI thread instead.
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
