#pragma once

#include <QDBusConnection>
#include <QUrl>

namespace kx {

// Opens addresses from data the safe way: web pages with the default
// browser, a mail address (nothing but the address) with the mail program,
// a file shown in the file manager. Other schemes are never opened.
namespace Dateimanager {

// Shows the file selected in the file manager (freedesktop FileManager1
// over D-Bus), else opens the folder that holds it.
void zeigen(const QUrl& datei);
// The same over the given bus; returns at once.
void zeigen(const QUrl& datei, const QDBusConnection& bus);

// Opens an http, https or mailto address; false for any other.
bool oeffnen(const QUrl& url);

} // namespace Dateimanager
} // namespace kx
