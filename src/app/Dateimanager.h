#pragma once

#include "ui/kit/FehlerZeile.h"

#include <QDBusConnection>
#include <QUrl>

namespace kx {

// Opens addresses from data the safe way: web pages with the default
// browser, a mail address (nothing but the address) with the mail program,
// a file shown in the file manager. Other schemes are never opened.
// Each tells the screen that asked through `melden`: a German reason when
// nothing opened, none when it did.
namespace Dateimanager {

// Shows the file selected in the file manager (freedesktop FileManager1
// over D-Bus), else opens the folder that holds it. Returns at once; the
// outcome follows when the file manager answered.
void zeigen(const QUrl& datei, FehlerZeile::Melder melden);
// The same over the given bus.
void zeigen(const QUrl& datei, const QDBusConnection& bus, FehlerZeile::Melder melden);

// Opens an http, https or mailto address, shows a file; refuses any other.
void oeffnen(const QUrl& url, FehlerZeile::Melder melden);

} // namespace Dateimanager
} // namespace kx
