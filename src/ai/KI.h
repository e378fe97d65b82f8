#pragma once

#include "base/UserDefault.h"

#include <QString>

#include <optional>

namespace kx {

// The global AI switch: when off, the views hide every AI entry point.
namespace KI {

inline const UserDefault<bool> aktivDefault{QStringLiteral("kiFunktionenAktiv"), true};

// The user default `kiFunktionenAktiv`; true when absent or not a truth value.
bool aktiv();

// The help text an AI entry point carries while it cannot run (AI switched
// off or no LLM configured); none while it can. It disables nothing: each
// caller disables its own entry.
std::optional<QString> hinweis();

} // namespace KI

} // namespace kx
