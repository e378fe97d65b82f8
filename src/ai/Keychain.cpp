#include "ai/Keychain.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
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

// Runs a job to its end on this thread.
void runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain-text file in place of the secret service
    job.start();
    loop.exec();
}

QString secretServiceGet(const QString& account)
{
    if (!secretServiceReachable())
        return {};
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        return {};
    return QString::fromUtf8(job.binaryData());
}

void secretServiceSet(const QString& value, const QString& account)
{
    if (!secretServiceReachable())
        return;
    if (value.isEmpty()) {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(account);
        runJob(job);
        return;
    }
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setBinaryData(value.toUtf8());
    runJob(job);
}

Backend current()
{
    QMutexLocker lock(&backendMutex);
    return replacement;
}

} // namespace

QString get(const QString& account)
{
    const Backend backend = current();
    return backend.get ? backend.get(account) : secretServiceGet(account);
}

void set(const QString& value, const QString& account)
{
    const Backend backend = current();
    if (backend.set)
        backend.set(value, account);
    else
        secretServiceSet(value, account);
}

void setBackend(Backend backend)
{
    QMutexLocker lock(&backendMutex);
    replacement = std::move(backend);
}

} // namespace kx::Keychain
