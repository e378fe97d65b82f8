#include "ai/KI.h"

#include "base/UserDefaults.h"

namespace kx::KI {

bool aktiv()
{
    return aktivDefault.read(UserDefaults::shared());
}

} // namespace kx::KI
