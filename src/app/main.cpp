#include "app/KontorixApp.h"
#include "app/SelfTestDispatcher.h"
#include "ai/LLMEinstellungen.h"
#include "base/SprachEinstellung.h"
#include "base/HugePageHeap.h"
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    kx::Ortszeit::festlegen();
    // Before anything else: the restart replaces this process.
    kx::HugePageHeap::restartWithHugePages(argv);
    // Self-test modes and tools end the process here, before any window or store exists.
    kx::SelfTestDispatcher::run(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    // The tray keeps the program running while no window is open.
    QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());
    kx::SprachEinstellung::anwenden(app, kx::UserDefaults::shared());
    // An old key in the secret store moves into the key file, answered through the event loop.
    kx::LLMEinstellungen::shared().altenSchluesselUebernehmen();
    // The window comes first; the stores read their files meanwhile and fill it.
    kx::KontorixApp kontorix(kx::UserDefaults::shared(), kx::Store::Laden::spaeter);
    kontorix.openMainWindow();
    kontorix.startTray();
    return QApplication::exec();
}
