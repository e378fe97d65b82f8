#pragma once

#include "model/ProzessKategorie.h"

#include <QString>

#include <array>

namespace kx::ProzessKategorieText {

// The category as the process views name it ("Review / Gate").
QString label(ProzessKategorie kategorie);
// The symbol the process views show beside it.
QString symbol(ProzessKategorie kategorie);
// Every category in the order of the pickers and the grouping.
const std::array<ProzessKategorie, 5>& alle();

} // namespace kx::ProzessKategorieText
