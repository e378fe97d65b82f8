#include "app/KontorixApp.h"

#include "base/UserDefaults.h"
#include "ui/main/MainWindow.h"

namespace kx {

KontorixApp::KontorixApp(QObject* parent)
    : QObject(parent)
{
}

KontorixApp::~KontorixApp() = default;

MainWindow& KontorixApp::openMainWindow()
{
    auto& window = *m_windows.emplace_back(std::make_unique<MainWindow>(UserDefaults::shared()));
    window.show();
    return window;
}

} // namespace kx
