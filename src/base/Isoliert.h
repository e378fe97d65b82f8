#pragma once

#include <QString>

namespace kx {

// A data name set in a text beside figures, wrapped in FIRST STRONG ISOLATE
// … POP DIRECTIONAL ISOLATE: a right-to-left name keeps its own direction
// without reordering the digits and units around it.
QString isoliert(const QString& name);

} // namespace kx
