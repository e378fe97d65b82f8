/*
 * Fills a main window's menu bar and connects each entry to the application. A command name ties
 * things together: install gives it to the action as object name and passes the same name to
 * shortcut for its key. Most entries are fixed once built; the recording entry changes its label
 * and state with the recording controller.
 */
#include "app/AppMenus.h"

#include "app/KontorixApp.h"
#include "meetings/RecordingController.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

namespace kx {

// A name without a case here, such as "ueber" or "menueleiste", gives an empty sequence, and its
// menu entry simply has no key.
QKeySequence AppMenus::shortcut(const QString& command)
{
    if (command == u"neuesFenster")
        return QKeySequence(QKeySequence::New);
    // Not every platform defines a standard key for the settings, so Ctrl+comma steps in when Qt's
    // sequence is empty. Quitting below falls back to Ctrl+Q in the same way.
    if (command == u"einstellungen")
        return QKeySequence(QKeySequence::Preferences).isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Comma)
                                                                 : QKeySequence(QKeySequence::Preferences);
    if (command == u"beenden")
        return QKeySequence(QKeySequence::Quit).isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : QKeySequence(QKeySequence::Quit);
    if (command == u"aufnahme")
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    if (command == u"hilfe")
        return QKeySequence(Qt::CTRL | Qt::Key_Question);
    return {};
}

void AppMenus::install(MainWindow& window, KontorixApp& app)
{
    QMenuBar* bar = window.menuBar();
    // The window is the context of each connection, so the slots are cut off when it is destroyed.
    // The slots hold the application by reference, so it has to outlive the window.
    auto add = [&](QMenu* menu, const QString& text, const QString& command, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(command);
        action->setShortcut(shortcut(command));
        QObject::connect(action, &QAction::triggered, &window, slot);
        return action;
    };

    QMenu* kontorix = bar->addMenu(QCoreApplication::translate("AppMenus", "&Kontorix"));
    add(kontorix, QCoreApplication::translate("AppMenus", "Neues Fenster"), QStringLiteral("neuesFenster"), [&app] { app.openMainWindow(); });
    // The palette belongs to the toolbar, which owns its key; the menu shows
    // that same action, so one key never has two owners.
    QAction* palette = window.paletteAktion();
    // This renames the shared action itself, so the new text and object name apply wherever else
    // that action is used.
    palette->setText(QCoreApplication::translate("AppMenus", "Befehlspalette …"));
    palette->setObjectName(QStringLiteral("palette"));
    kontorix->addAction(palette);
    add(kontorix, QCoreApplication::translate("AppMenus", "Einstellungen …"), QStringLiteral("einstellungen"), [&app] { app.openEinstellungen(); });
    add(kontorix, QCoreApplication::translate("AppMenus", "Menüleisten-Fenster anzeigen"), QStringLiteral("menueleiste"), [&app] { app.openMenuBarWindow(); });
    kontorix->addSeparator();
    add(kontorix, QCoreApplication::translate("AppMenus", "Über Kontorix"), QStringLiteral("ueber"), [&app] { app.openUeber(); });
    kontorix->addSeparator();
    add(kontorix, QCoreApplication::translate("AppMenus", "Beenden"), QStringLiteral("beenden"), [&app] { app.beenden(); });

    // The recording command: its label and state follow the controller; the
    // click decides by the state at that moment.
    QMenu* aufnahme = bar->addMenu(QCoreApplication::translate("AppMenus", "&Aufnahme"));
    RecordingController& controller = app.controller();
    // Created without a text, as folge sets the label before install returns.
    QAction* aufnahmeBefehl = add(aufnahme, QString(), QStringLiteral("aufnahme"), [&app] {
        RecordingController& c = app.controller();
        if (c.isRecording())
            c.stop(app.store());
        else
            c.start(app.store());
    });
    // Reads both values afresh on each call, so it can serve either signal. While the controller
    // is busy the entry is disabled, which keeps a second start or stop from being triggered here.
    auto folge = [aufnahmeBefehl, &controller] {
        aufnahmeBefehl->setText(controller.isRecording() ? QCoreApplication::translate("AppMenus", "Aufnahme stoppen")
                                                         : QCoreApplication::translate("AppMenus", "Aufnahme starten"));
        aufnahmeBefehl->setEnabled(!controller.busy());
    };
    QObject::connect(&controller, &RecordingController::isRecordingChanged, aufnahmeBefehl, folge);
    QObject::connect(&controller, &RecordingController::busyChanged, aufnahmeBefehl, folge);
    // The signals report only later changes, so the first label and state have to be set by hand.
    folge();

    QMenu* hilfe = bar->addMenu(QCoreApplication::translate("AppMenus", "&Hilfe"));
    add(hilfe, QCoreApplication::translate("AppMenus", "Kontorix-Hilfe"), QStringLiteral("hilfe"), [&app] { app.openHilfe(); });
}

} // namespace kx
