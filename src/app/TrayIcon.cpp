#include "app/TrayIcon.h"

#include "app/KontorixApp.h"
#include "app/MenuBarView.h"
#include "meetings/RecordingController.h"
#include "ui/kit/SymbolIcon.h"

#include <QCursor>
#include <algorithm>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace kx {

TrayIcon::TrayIcon(KontorixApp& app, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_app(app)
    , m_menu(std::make_unique<QMenu>())
{
    setToolTip(tr("Kontorix"));
    m_menu->addAction(tr("Fenster anzeigen"), &m_app, &KontorixApp::fensterAnzeigen);
    m_menu->addAction(tr("Menüleisten-Fenster anzeigen"), this, [this] { zeigeFenster(QCursor::pos()); });
    m_menu->addSeparator();
    m_menu->addAction(tr("Beenden"), &m_app, &KontorixApp::beenden);
    setContextMenu(m_menu.get());
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger || reason == DoubleClick) {
            if (m_fenster && m_fenster->isVisible())
                m_fenster->hide();
            else
                zeigeFenster(QCursor::pos());
        }
    });
    connect(&m_app.controller(), &RecordingController::isRecordingChanged, this, &TrayIcon::folgeZustand);
    folgeZustand();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        show();
}

TrayIcon::~TrayIcon()
{
    delete m_fenster;
}

void TrayIcon::folgeZustand()
{
    // A recording shows before everything else; the timer states of the
    // time tracker follow it here.
    const QString symbol = m_app.controller().isRecording() ? QStringLiteral("record.circle.fill") : QStringLiteral("stopwatch");
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    setIcon(symbolIcon(m_symbol));
}

void TrayIcon::zeigeFenster(std::optional<QPoint> bei)
{
    if (!m_fenster) {
        m_fenster = new MenuBarView(m_app);
        m_fenster->setWindowFlag(Qt::Tool);
        connect(m_fenster, &MenuBarView::fensterAnzeigen, &m_app, &KontorixApp::fensterAnzeigen);
        connect(m_fenster, &MenuBarView::beenden, &m_app, &KontorixApp::beenden);
    }
    m_fenster->adjustSize();
    QScreen* screen = bei ? QGuiApplication::screenAt(*bei) : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect frei = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    QPoint ecke = bei ? *bei - QPoint(m_fenster->width() / 2, 0) : frei.center() - m_fenster->rect().center();
    ecke.setX(std::clamp(ecke.x(), frei.left(), std::max(frei.left(), frei.right() - m_fenster->width())));
    ecke.setY(std::clamp(ecke.y(), frei.top(), std::max(frei.top(), frei.bottom() - m_fenster->height())));
    m_fenster->move(ecke);
    m_fenster->show();
    m_fenster->raise();
    m_fenster->activateWindow();
}

} // namespace kx
