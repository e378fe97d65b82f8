#pragma once

#include "ui/main/SidebarMode.h"

#include <QMainWindow>

class QSplitter;

namespace kx {

class AreaSwitcher;
class EmptyState;
class UserDefaults;

// The main window: a sidebar with the area switcher over the current area's
// list, and a detail column with the screen of the current selection. The
// area shown is the user default "sidebarMode", shared by every main window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(UserDefaults& defaults, QWidget* parent = nullptr);

    SidebarMode currentArea() const;
    // Shows an area in every main window (the choice is the stored default).
    void showArea(SidebarMode area);

    AreaSwitcher* areaSwitcher() const { return m_switcher; }
    EmptyState* placeholder() const { return m_placeholder; }

private:
    void followStoredArea();
    void showPlaceholder(SidebarMode area);

    UserDefaults& m_defaults;
    QSplitter* m_splitter;
    AreaSwitcher* m_switcher;
    EmptyState* m_placeholder;
};

} // namespace kx
