#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

class QAction;
class QMenuBar;

namespace kx {

class KontorixApp;
class MainWindow;

// The menus of a main window and their shortcuts, all in one table:
// new window, settings, command palette, quit; the recording command; help
// and about.
class AppMenus {
public:
    static void install(MainWindow& window, KontorixApp& app);

    // The shortcut of a command, as the menus carry it.
    static QKeySequence shortcut(const QString& command);
};

} // namespace kx
