// The secret service module: QtKeychain behind Keychain. Built as a shared
// module of its own, so that QtKeychain is loaded on the first look into the
// legacy store, which an empty data folder never needs.
#include "ai/Keychain.h"

#include <qt6keychain/keychain.h>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) void kx_schluessel_holen(const QString* service, const QString* account,
                                                                          QObject* kontext,
                                                                          std::function<void(const QString&)>* fertig)
{
    auto* job = new QKeychain::ReadPasswordJob(*service);
    job->setKey(*account);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text file in place of the secret service
    QObject::connect(job, &QKeychain::Job::finished, kontext, [fertig = std::move(*fertig)](QKeychain::Job* fertigerJob) {
        auto* lesen = static_cast<QKeychain::ReadPasswordJob*>(fertigerJob);
        fertig(lesen->error() == QKeychain::NoError ? QString::fromUtf8(lesen->binaryData()) : QString());
    });
    job->start();
}

extern "C" __attribute__((visibility("default"))) void kx_schluessel_entfernen(const QString* service, const QString* account)
{
    auto* job = new QKeychain::DeletePasswordJob(*service);
    job->setKey(*account);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
}

static_assert(std::is_same_v<decltype(&kx_schluessel_holen), kx::Keychain::Modul::Holen>);
static_assert(std::is_same_v<decltype(&kx_schluessel_entfernen), kx::Keychain::Modul::Entfernen>);
