/*
 * Opens a real main window and drives its menu shortcuts with simulated key presses, checking that
 * each command has a visible effect. First it collects the keys of the window's actions and
 * shortcut objects and expects one owner per key. Then it walks the menu bar, presses each key and
 * looks up the matching check by the action's object name. Recording is left running by that walk
 * and stopped afterwards, and quitting comes last because it needs a running event loop.
 */
#include "app/HilfeView.h"
#include "app/KontorixApp.h"
#include "app/PaletteView.h"
#include "meetings/PulseFixture.h"
#include "meetings/RecordingController.h"
#include "support/Warten.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingsView.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kx {
namespace {

using test::warteBis;

// Hidden windows are skipped, so one that was closed but not yet deleted does not count as open.
// Returns null if none matches.
template<class W> W* offen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* gesucht = qobject_cast<W*>(w); gesucht && gesucht->isVisible())
            return gesucht;
    return nullptr;
}

// Presses a key sequence the way a user does: into the active main window.
void druecken(MainWindow& window, const QKeySequence& taste)
{
    // Needed before each press, since an earlier command may have left another window active. If
    // activation fails, the ASSERT leaves only this helper: no key is sent and the caller carries
    // on to its own checks.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, taste);
}

// Every key of every action and shortcut object in the window, with its owners.
std::map<QString, QStringList> tastenBesitzer(const MainWindow& window)
{
    std::map<QString, QStringList> besitzer;
    // The search is recursive, and an action shown in several places is still one object, counted
    // once. Two actions sharing a key give a list of two, which fails the test and prints both
    // texts.
    for (const QAction* a : window.findChildren<QAction*>())
        for (const QKeySequence& taste : a->shortcuts())
            besitzer[taste.toString()].append(a->text());
    for (const QShortcut* s : window.findChildren<QShortcut*>())
        for (const QKeySequence& taste : s->keys())
            besitzer[taste.toString()].append(s->objectName());
    return besitzer;
}

class MenuShortcut : public test::MitPulse {};

TEST_F(MenuShortcut, EveryMenuKeyRunsItsCommandAndNoKeyHasTwoOwners)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();

    for (const auto& [taste, besitzer] : tastenBesitzer(window))
        EXPECT_EQ(besitzer.size(), 1) << taste.toStdString() << ": " << besitzer.join(", ").toStdString();

    RecordingController& controller = app.controller();
    // What each command shows once it ran; the window closes what it opened.
    const std::map<QString, std::function<bool()>> ergebnis{
        {"palette",
         [&] {
             auto* palette = window.findChild<PaletteView*>();
             // Read before reject(), which hides the palette and would make the result false.
             const bool da = palette && palette->isVisible();
             if (palette)
                 palette->reject();
             return da;
         }},
        {"einstellungen",
         [&] {
             auto* fenster = offen<SettingsView>();
             if (fenster)
                 fenster->close();
             // Only compares the pointer, so it holds even if closing deleted the window.
             return fenster != nullptr;
         }},
        {"hilfe",
         [&] {
             auto* hilfe = offen<HilfeView>();
             if (hilfe)
                 hilfe->close();
             return hilfe != nullptr;
         }},
        {"aufnahme", [&] { return warteBis([&] { return controller.isRecording(); }); }},
        {"neuesFenster", [&] { return app.mainWindows().size() == 2; }},
    };

    QStringList gedrueckt;
    QAction* beenden = nullptr;
    for (QAction* menu : window.menuBar()->actions()) {
        for (QAction* a : menu->menu()->actions()) {
            if (a->shortcut().isEmpty())
                continue;
            if (a->objectName() == u"beenden") {
                beenden = a; // last: it ends the event loop
                continue;
            }
            SCOPED_TRACE(a->objectName().toStdString());
            ASSERT_TRUE(ergebnis.contains(a->objectName())) << "a menu key without a check";
            // Must exist before the press to count it. Qt does not trigger an action whose
            // shortcut is ambiguous, so a clash shows up here as 0.
            QSignalSpy ausgeloest(a, &QAction::triggered);
            druecken(window, a->shortcut());
            EXPECT_EQ(ausgeloest.count(), 1);
            EXPECT_TRUE(ergebnis.at(a->objectName())());
            gedrueckt.append(a->objectName());
        }
    }
    gedrueckt.sort();
    // Catches a command that lost its key, which the loop would silently skip; sorting makes menu
    // order irrelevant.
    EXPECT_EQ(gedrueckt, QStringList({"aufnahme", "einstellungen", "hilfe", "neuesFenster", "palette"}));

    // The record key again stops the recording it started.
    ASSERT_TRUE(warteBis([&] { return !controller.busy(); }));
    // Written out rather than read from the action, so it must change along with the record
    // shortcut.
    druecken(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    EXPECT_TRUE(warteBis([&] { return !controller.isRecording() && !controller.busy(); }, 60000));

    // Quitting leaves the running event loop.
    ASSERT_NE(beenden, nullptr);
    // Queued now but run only once exec() below is processing events, as exec() blocks until the
    // quit.
    QTimer::singleShot(0, &window, [&] { druecken(window, beenden->shortcut()); });
    QTimer notbremse; // goes with the test, so it cannot end a later test's loop
    notbremse.setSingleShot(true);
    // If the quit key does nothing, exec() returns 1 after ten seconds and the test fails instead
    // of hanging.
    QObject::connect(&notbremse, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    notbremse.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
} // namespace kx
