/*
 * Looks up the module's entry function by name and calls it for the interface object.
 */
#include "meetings/AudioModul.h"

#include "base/Zusatzmodul.h"

namespace kx {

AudioModul* AudioModul::laden(QString* fehler)
{
    const auto eintragen = reinterpret_cast<Eintrag>(Zusatzmodul::funktion(QLatin1String(modulDatei), eintrag, fehler));
    return eintragen ? eintragen() : nullptr;
}

} // namespace kx
