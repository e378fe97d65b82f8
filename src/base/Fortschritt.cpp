#include "base/Fortschritt.h"

#include <QCoreApplication>

namespace kx {

Fortschritt::Fortschritt(QObject* empfaenger, std::function<void(const QString&)> anzeige)
    : m_zustand(std::make_shared<Zustand>(Zustand{empfaenger, std::move(anzeige), true}))
{
}

Fortschritt::~Fortschritt()
{
    beenden();
}

Fortschritt::Melder Fortschritt::melder() const
{
    std::weak_ptr<Zustand> schwach = m_zustand;
    return [schwach](const QString& text) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // The check runs on the main thread, where the job ends: what arrives after its end is dropped.
        QMetaObject::invokeMethod(app, [schwach, text] {
            const std::shared_ptr<Zustand> z = schwach.lock();
            if (z && z->offen && z->empfaenger)
                z->anzeige(text);
        }, Qt::QueuedConnection);
    };
}

void Fortschritt::beenden()
{
    m_zustand->offen = false;
}

bool Fortschritt::offen() const
{
    return m_zustand->offen;
}

} // namespace kx
