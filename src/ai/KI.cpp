#include "ai/KI.h"

#include "base/UserDefaults.h"

namespace kx::KI {

bool aktiv()
{
    return UserDefaults::shared().boolValue(QStringLiteral("kiFunktionenAktiv"), true);
}

} // namespace kx::KI
