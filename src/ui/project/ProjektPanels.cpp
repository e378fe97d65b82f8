/*
 * Checks a stored panel width on reading, so 410 stays 410 and -5 gives the fallback.
 */
#include "ui/project/ProjektPanels.h"

#include <cmath>

namespace kx::ProjektPanels {

double breite(const UserDefault<double>& wert, const UserDefaults& defaults)
{
    const double b = wert.read(defaults);
    // NaN already fails b > 0; the finite check is there for infinity, which would pass it.
    return std::isfinite(b) && b > 0 ? b : wert.fallback;
}

} // namespace kx::ProjektPanels
