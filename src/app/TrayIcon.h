#pragma once

#include "app/MenuBarView.h"

#include <QDBusConnection>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>

#include <optional>

class QMenu;

namespace kx {

class KontorixApp;

// The icon in the desktop's tray and the window it opens. Its symbol shows
// a running recording ("record.circle.fill"); else a timer run as a play or
// pause badge beside a stopwatch, with its worked hours and minutes in the
// tooltip; else the plain stopwatch. Where the desktop sends no activation
// (only menus), the context menu offers the same functions.
class TrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit TrayIcon(KontorixApp& app, QObject* parent = nullptr);
    ~TrayIcon() override;

    // The window next to the given point, or centred on the screen.
    void zeigeFenster(std::optional<QPoint> bei);
    MenuBarView* fenster() const { return m_fenster; }
    // "record.circle.fill", "play.fill+stopwatch", "pause.fill+stopwatch" or "stopwatch".
    QString symbolName() const { return m_symbol; }
    // Updates the icon from the state it shows.
    void folgeZustand();

    // Worked hours and minutes of a run: "0:00", "1:02", "10:00".
    static QString zeitKurz(double sekunden);
    // The badge ("play.fill" or "pause.fill") beside the stopwatch, as one image.
    static QIcon leistensymbol(bool pausiert);

    // Where desktop notifications go (the session bus unless a test says otherwise).
    void setNachrichtenBus(const QDBusConnection& bus) { m_bus = bus; }
    // A desktop notification; the tray's own balloon where no notification service answers.
    void melde(const QString& titel, const QString& text);

private:
    void deckelMelden(bool gegriffen);

    KontorixApp& m_app;
    QPointer<MenuBarView> m_fenster;
    std::unique_ptr<QMenu> m_menu;
    QString m_symbol;
    QString m_tooltip;
    QDBusConnection m_bus;
};

} // namespace kx
