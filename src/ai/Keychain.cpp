/*
 * Routes reads and deletions either to a replacement store or to functions looked up by name in an
 * add-on module. The mutex guards the replacement, which setBackend may exchange while another
 * thread is calling.
 */
#include "ai/Keychain.h"

#include "base/Zusatzmodul.h"

#include <QCoreApplication>
#include <QTimer>
#include <QMutex>

namespace kx::Keychain {

namespace {

const QString service = QStringLiteral("kontorix");

QMutex backendMutex;
Backend replacement;

// Without a session bus there is no secret service; asking anyway could
// make D-Bus try to start one.
bool secretServiceReachable()
{
    return QCoreApplication::instance() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// The cast is unchecked: the function types in Modul must match what the module exports under
// these names.
template<class Eintrag> Eintrag modulEintrag(const char* name)
{
    return reinterpret_cast<Eintrag>(Zusatzmodul::funktion(QLatin1String(Modul::datei), name, nullptr));
}

void secretServiceHolen(const QString& account, QObject* kontext, std::function<void(const QString&)> fertig)
{
    const auto holen = secretServiceReachable() ? modulEintrag<Modul::Holen>(Modul::holen) : nullptr;
    if (!holen) {
        QTimer::singleShot(0, kontext, [fertig = std::move(fertig)] { fertig(QString()); });
        return;
    }
    // The module receives addresses of locals and parameters, valid only during this call; what it
    // needs later it has to copy or move out.
    holen(&service, &account, kontext, &fertig);
}

void secretServiceEntfernen(const QString& account)
{
    if (!secretServiceReachable())
        return;
    if (const auto entfernen = modulEintrag<Modul::Entfernen>(Modul::entfernen))
        entfernen(&service, &account);
}

// Returns a copy, so the store's functions run after the lock is released and may themselves call
// setBackend.
Backend current()
{
    QMutexLocker lock(&backendMutex);
    return replacement;
}

} // namespace

void holen(const QString& account, QObject* kontext, std::function<void(const QString&)> fertig)
{
    const Backend backend = current();
    if (!backend.get) {
        secretServiceHolen(account, kontext, std::move(fertig));
        return;
    }
    // The value is read at once in the caller's thread; only its delivery waits for the event
    // loop.
    QTimer::singleShot(0, kontext, [wert = backend.get(account), fertig = std::move(fertig)] { fertig(wert); });
}

void entfernen(const QString& account)
{
    const Backend backend = current();
    if (backend.set)
        backend.set(QString(), account);
    else
        secretServiceEntfernen(account);
}

void setBackend(Backend backend)
{
    QMutexLocker lock(&backendMutex);
    replacement = std::move(backend);
}

} // namespace kx::Keychain
