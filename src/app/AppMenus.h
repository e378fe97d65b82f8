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
// new window, settings, quit; the recording command; help and about. The
// command palette's entry is the toolbar's own action, key and all.
class AppMenus {
public:
    static void install(MainWindow& window, KontorixApp& app);

    // The shortcut of a menu command, as the menus carry it.
    static QKeySequence shortcut(const QString& command);
};

} // namespace kx
