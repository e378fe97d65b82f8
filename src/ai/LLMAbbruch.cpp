#include "ai/LLMAbbruch.h"

namespace kx {

LLMAbbruch::LLMAbbruch()
    : d(std::make_shared<Zustand>())
{
}

void LLMAbbruch::abbrechen()
{
    QMutexLocker lock(&d->mutex);
    d->abgebrochen = true;
    // Queued onto the transfer's own thread; dropped if the transfer is gone.
    if (d->anfrage)
        QMetaObject::invokeMethod(d->anfrage.data(), d->stopp, Qt::QueuedConnection);
}

bool LLMAbbruch::abgebrochen() const
{
    QMutexLocker lock(&d->mutex);
    return d->abgebrochen;
}

bool LLMAbbruch::anmelden(QObject* anfrage, std::function<void()> stopp) const
{
    QMutexLocker lock(&d->mutex);
    if (d->abgebrochen)
        return false;
    d->anfrage = anfrage;
    d->stopp = std::move(stopp);
    return true;
}

} // namespace kx
