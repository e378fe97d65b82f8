#pragma once

#include <QString>

#include <functional>

class QObject;

namespace kx {

// The legacy secret store: generic-password items of the service "kontorix"
// in the desktop's secret service. Only the move of an old access key into
// the key file uses it. Without a secret service every item reads as
// missing; nothing here reports an error.
namespace Keychain {

// Reads the item without waiting: fertig gets its text (empty when it is
// missing or unreadable) through the event loop of kontext's thread, unless
// kontext is gone by then.
void holen(const QString& account, QObject* kontext, std::function<void(const QString&)> fertig);
// Deletes the item without waiting.
void entfernen(const QString& account);

// Where the items live. The default is the desktop's secret service; tests
// on machines without one put a store of their own in its place.
struct Backend {
    std::function<QString(const QString& account)> get;
    std::function<void(const QString& value, const QString& account)> set;
};
// Replaces the store; an empty backend restores the secret service.
void setBackend(Backend backend);

// The secret service module, loaded on the first look into the store. A
// module that cannot be loaded reads as a missing item.
namespace Modul {
inline constexpr char datei[] = "kontorix-schluesselbund.so";
inline constexpr char holen[] = "kx_schluessel_holen";
using Holen = void (*)(const QString* service, const QString* account, QObject* kontext,
                       std::function<void(const QString&)>* fertig);
inline constexpr char entfernen[] = "kx_schluessel_entfernen";
using Entfernen = void (*)(const QString* service, const QString* account);
} // namespace Modul

} // namespace Keychain

} // namespace kx
