#pragma once

namespace kx {

// The global AI switch: when off, the views hide every AI entry point.
namespace KI {

// The user default `kiFunktionenAktiv`; true when absent or not a truth value.
bool aktiv();

} // namespace KI

} // namespace kx
