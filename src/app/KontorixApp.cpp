#include "app/KontorixApp.h"

#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "time/ZeitTracker.h"
#include "ui/main/MainWindow.h"

namespace kx {

KontorixApp::KontorixApp(QObject* parent)
    : QObject(parent)
{
    zeit();
}

KontorixApp::~KontorixApp() = default;

MainWindow& KontorixApp::openMainWindow()
{
    auto& window = *m_windows.emplace_back(std::make_unique<MainWindow>(UserDefaults::shared()));
    window.show();
    return window;
}

namespace {
template<class T, class... Args> T& lazily(std::unique_ptr<T>& slot, Args&&... args)
{
    if (!slot)
        slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}
} // namespace

SessionStore& KontorixApp::store()
{
    return lazily(m_store);
}

ProjectStore& KontorixApp::projects()
{
    return lazily(m_projects);
}

PersonStore& KontorixApp::personen()
{
    return lazily(m_personen);
}

BenutzerStore& KontorixApp::benutzer()
{
    // The persistent drafts store: reads benutzer.json now and writes it on changes.
    return lazily(m_benutzer, false);
}

ZeitTracker& KontorixApp::zeit()
{
    if (!m_zeit) {
        m_zeit = std::make_unique<ZeitTracker>(projects());
        m_zeit->beobachteSchlaf(QDBusConnection::systemBus());
    }
    return *m_zeit;
}

} // namespace kx
