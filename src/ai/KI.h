#pragma once

#include "base/UserDefault.h"

namespace kx {

// The global AI switch: when off, the views hide every AI entry point.
namespace KI {

inline const UserDefault<bool> aktivDefault{QStringLiteral("kiFunktionenAktiv"), true};

// The user default `kiFunktionenAktiv`; true when absent or not a truth value.
bool aktiv();

} // namespace KI

} // namespace kx
