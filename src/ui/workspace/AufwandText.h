#pragma once

#include "base/ZahlText.h"

#include <QString>

#include <optional>

namespace kx::AufwandText {

// An effort in person-days in the user's locale, with at most two decimals
// and no trailing zeros: 1.5 is "1,5" and 2 is "2" in German.
QString zeigen(double wert);

// What the user typed in the effort field, read in the user's locale.
using Eingabe = ZahlText::Eingabe;
Eingabe lesen(const QString& text);

} // namespace kx::AufwandText
