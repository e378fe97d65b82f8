#pragma once

#include "app/MenuBarView.h"

#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>

#include <optional>

class QMenu;

namespace kx {

class KontorixApp;

// The icon in the desktop's tray and the window it opens. Its symbol shows
// a running recording ("record.circle.fill"), else the stopwatch. Where the
// desktop sends no activation (only menus), the context menu offers the
// same functions.
class TrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit TrayIcon(KontorixApp& app, QObject* parent = nullptr);
    ~TrayIcon() override;

    // The window next to the given point, or centred on the screen.
    void zeigeFenster(std::optional<QPoint> bei);
    MenuBarView* fenster() const { return m_fenster; }
    QString symbolName() const { return m_symbol; }
    // Updates the icon from the state it shows.
    void folgeZustand();

private:
    KontorixApp& m_app;
    QPointer<MenuBarView> m_fenster;
    std::unique_ptr<QMenu> m_menu;
    QString m_symbol;
};

} // namespace kx
