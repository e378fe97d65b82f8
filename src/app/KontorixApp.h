#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace kx {

class MainWindow;

// The running program: created in main() once the dispatcher has returned,
// it owns the objects every window shares and the main windows. Each shared
// object is made by its accessor on first use and lives until the process
// ends, so a window that never needs one never loads it.
class KontorixApp : public QObject {
    Q_OBJECT
public:
    explicit KontorixApp(QObject* parent = nullptr);
    ~KontorixApp() override;

    // Opens a further main window and shows it.
    MainWindow& openMainWindow();

private:
    std::vector<std::unique_ptr<MainWindow>> m_windows;
};

} // namespace kx
