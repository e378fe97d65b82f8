#include "app/KontorixApp.h"
#include "app/SelfTestDispatcher.h"
#include "base/HugePageHeap.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before anything else: the restart replaces this process.
    kx::HugePageHeap::restartWithHugePages(argv);
    // Self-test modes and tools end the process here, before any window or store exists.
    kx::SelfTestDispatcher::run(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    kx::KontorixApp kontorix;
    kontorix.openMainWindow();
    return QApplication::exec();
}
