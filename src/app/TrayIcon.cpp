/*
 * Keeps a tray icon in step with the recording controller and the time tracker, and opens a small
 * window at the pointer when it is clicked. Change signals of both sources lead into
 * folgeZustand(), which reads the state afresh and touches icon and tooltip where they differ from
 * the remembered ones. The window is made at its first showing and then reused. Warnings go out
 * over D-Bus without waiting for the answer.
 */
#include "app/TrayIcon.h"

#include "app/KontorixApp.h"
#include "app/MenuBarView.h"
#include "meetings/RecordingController.h"
#include "time/ZeitTracker.h"
#include "ui/kit/SymbolIcon.h"

#include <QCursor>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace kx {

namespace {

// Black stands for shape alone: the icon built from this is a mask, where the opacity counts and
// not the colour.
QPixmap symbolBild(const QString& symbol, int pixel)
{
    return symbolPixmap(symbol, pixel, QColor(Qt::black));
}

} // namespace

TrayIcon::TrayIcon(KontorixApp& app, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_app(app)
    , m_menu(std::make_unique<QMenu>())
    , m_bus(QDBusConnection::sessionBus())
{
    setToolTip(tr("Kontorix"));
    m_menu->addAction(tr("Fenster anzeigen"), &m_app, &KontorixApp::fensterAnzeigen);
    m_menu->addAction(tr("Menüleisten-Fenster anzeigen"), this, [this] { zeigeFenster(QCursor::pos()); });
    m_menu->addSeparator();
    m_menu->addAction(tr("Beenden"), &m_app, &KontorixApp::beenden);
    // QSystemTrayIcon does not take ownership of the menu, so m_menu has to keep it for as long as
    // the icon lives.
    setContextMenu(m_menu.get());
    // Toggles: a visible window is hidden, otherwise it opens at the pointer. Other reasons, such
    // as the context menu, are ignored.
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger || reason == DoubleClick) {
            if (m_fenster && m_fenster->isVisible())
                m_fenster->hide();
            else
                zeigeFenster(QCursor::pos());
        }
    });
    connect(&m_app.controller(), &RecordingController::isRecordingChanged, this, &TrayIcon::folgeZustand);
    ZeitTracker& zeit = m_app.zeit();
    connect(&zeit, &ZeitTracker::laufChanged, this, &TrayIcon::folgeZustand);
    connect(&zeit, &ZeitTracker::vergangenChanged, this, &TrayIcon::folgeZustand);
    connect(&zeit, &ZeitTracker::deckelGegriffenChanged, this, &TrayIcon::deckelMelden);
    // Before show(), since Qt warns about a tray icon that is shown without an image.
    folgeZustand();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        show();
}

// The QPointer is null when the window was never made or is already gone; delete does nothing
// then.
TrayIcon::~TrayIcon()
{
    delete m_fenster;
}

QString TrayIcon::zeitKurz(double sekunden)
{
    // Seconds are cut off, not rounded, and a negative time counts as zero. 3725 s gives 3725 /
    // 3600 = 1 and 125 / 60 = 2, so "1:02"; 59 s still gives "0:00".
    const qint64 s = qint64(std::max(0.0, sekunden));
    return QStringLiteral("%1:%2").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QIcon TrayIcon::leistensymbol(bool pausiert)
{
    QIcon icon;
    // Drawn at the sizes trays ask for: a small badge and the stopwatch beside it.
    for (const int hoehe : {16, 22, 24, 32, 48}) {
        // Integer arithmetic: 16 gives a badge of 9, 22 one of 13, 48 one of 29.
        const int abzeichen = std::max(6, hoehe * 8 / 13);
        const QPixmap badge = symbolBild(pausiert ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), abzeichen);
        const QPixmap uhr = symbolBild(QStringLiteral("stopwatch"), hoehe);
        // Two transparent pixels part the badge from the stopwatch, and the last two of the four
        // added here stay free at the right edge.
        QPixmap bild(badge.width() + 2 + uhr.width() + 4, std::max(badge.height(), uhr.height()));
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.drawPixmap(0, (bild.height() - badge.height()) / 2, badge);
        p.drawPixmap(badge.width() + 2, (bild.height() - uhr.height()) / 2, uhr);
        p.end();
        icon.addPixmap(bild);
    }
    icon.setIsMask(true); // tinted like the tray's other icons
    return icon;
}

void TrayIcon::folgeZustand()
{
    // A recording shows before everything else, then a timer run.
    const ZeitTracker& zeit = m_app.zeit();
    QString symbol = QStringLiteral("stopwatch");
    QString tooltip = tr("Kontorix");
    // While recording, the tooltip stays the plain name, even if a timer runs as well.
    if (m_app.controller().isRecording()) {
        symbol = QStringLiteral("record.circle.fill");
    } else if (zeit.laeuft()) {
        // lauf() is dereferenced only under laeuft().
        const bool pausiert = zeit.lauf()->pausiert();
        symbol = pausiert ? QStringLiteral("pause.fill+stopwatch") : QStringLiteral("play.fill+stopwatch");
        tooltip = tr("Kontorix — %1").arg(zeitKurz(zeit.vergangen()));
    }
    // The tooltip shows hours and minutes, so a tick within the same minute leaves it alone.
    if (tooltip != m_tooltip) {
        m_tooltip = tooltip;
        setToolTip(tooltip);
    }
    // Stands after the tooltip's update, as the time moves on while the symbol stays the same.
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    if (symbol.endsWith(QStringLiteral("+stopwatch")))
        setIcon(leistensymbol(symbol.startsWith(QStringLiteral("pause"))));
    else
        setIcon(symbolIcon(m_symbol));
}

void TrayIcon::deckelMelden(bool gegriffen)
{
    // An open window asks at once; a closed one keeps the question for its next showing.
    if (!gegriffen || (m_fenster && m_fenster->isVisible()))
        return;
    melde(MenuBarView::deckelTitel(), MenuBarView::deckelText());
}

void TrayIcon::melde(const QString& titel, const QString& text)
{
    QDBusMessage nachricht = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The types have to match what Notify expects: 0u, unsigned, replaces no earlier notification,
    // and -1, signed, leaves the display time to the service.
    nachricht << QStringLiteral("Kontorix") << 0u << QStringLiteral("kontorix") << titel << text << QStringList()
              << QVariantMap() << -1;
    if (!m_bus.isConnected()) {
        showMessage(titel, text, QSystemTrayIcon::Warning);
        return;
    }
    // Asynchronous: the tray never waits for the notification service.
    auto* warten = new QDBusPendingCallWatcher(m_bus.asyncCall(nachricht), this);
    // Title and text are captured by value, as the answer comes after melde() has returned.
    connect(warten, &QDBusPendingCallWatcher::finished, this, [this, titel, text](QDBusPendingCallWatcher* w) {
        if (w->isError())
            showMessage(titel, text, QSystemTrayIcon::Warning);
        w->deleteLater();
    });
}

void TrayIcon::zeigeFenster(std::optional<QPoint> bei)
{
    // Also null once the window has been destroyed elsewhere; it is then made and connected anew.
    if (!m_fenster) {
        m_fenster = new MenuBarView(m_app);
        m_fenster->setWindowFlag(Qt::Tool);
        connect(m_fenster, &MenuBarView::fensterAnzeigen, &m_app, &KontorixApp::fensterAnzeigen);
        connect(m_fenster, &MenuBarView::beenden, &m_app, &KontorixApp::beenden);
    }
    // screenAt() finds nothing for a point between or outside the screens; the primary screen
    // steps in.
    QScreen* screen = bei ? QGuiApplication::screenAt(*bei) : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect frei = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    if (screen)
        m_fenster->setScreen(screen);
    m_fenster->einpassen();
    QPoint ecke = bei ? *bei - QPoint(m_fenster->width() / 2, 0) : frei.center() - m_fenster->rect().center();
    // The inner max keeps the upper bound from falling below the lower one when the window is
    // larger than the screen; the left and top edges win then. On a free area from 0 to 1919, a
    // window 400 wide opened at x = 1900 would start at 1700 and is moved to 1919 - 400 = 1519.
    ecke.setX(std::clamp(ecke.x(), frei.left(), std::max(frei.left(), frei.right() - m_fenster->width())));
    ecke.setY(std::clamp(ecke.y(), frei.top(), std::max(frei.top(), frei.bottom() - m_fenster->height())));
    m_fenster->move(ecke);
    m_fenster->show();
    m_fenster->raise();
    m_fenster->activateWindow();
}

} // namespace kx
