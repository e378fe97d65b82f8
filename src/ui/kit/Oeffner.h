#pragma once

#include "ui/kit/FehlerZeile.h"

#include <QUrl>

namespace kx {

// How a screen has the desktop open an address or show a file. The outcome
// goes to `melden`: a German reason when nothing opened, none when it did.
// A file manager answers later; `melden` must not outlive what it shows on
// (FehlerZeile::melder holds its line weakly).
using Oeffner = std::function<void(const QUrl& adresse, const FehlerZeile::Melder& melden)>;

namespace Kit {

// Has the desktop open a web or mail address now (a mail address without
// subject, body or attachment); the German reason when nothing opened it.
[[nodiscard]] std::optional<QString> imDesktopOeffnen(const QUrl& adresse);

// An address or path as a failure line names it: kept whole in its
// direction, breakable after each "/".
QString adressText(const QUrl& adresse);

} // namespace Kit
} // namespace kx
