#include "ai/Keychain.h"

#include <qt6keychain/keychain.h>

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

void secretServiceHolen(const QString& account, QObject* kontext, std::function<void(const QString&)> fertig)
{
    if (!secretServiceReachable()) {
        QTimer::singleShot(0, kontext, [fertig = std::move(fertig)] { fertig(QString()); });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text file in place of the secret service
    QObject::connect(job, &QKeychain::Job::finished, kontext, [fertig = std::move(fertig)](QKeychain::Job* fertigerJob) {
        auto* lesen = static_cast<QKeychain::ReadPasswordJob*>(fertigerJob);
        fertig(lesen->error() == QKeychain::NoError ? QString::fromUtf8(lesen->binaryData()) : QString());
    });
    job->start();
}

void secretServiceEntfernen(const QString& account)
{
    if (!secretServiceReachable())
        return;
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(account);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
}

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
