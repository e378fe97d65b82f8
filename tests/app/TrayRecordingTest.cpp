#include "app/AufnahmeZeile.h"
#include "app/KontorixApp.h"
#include "app/MenuBarView.h"
#include "app/TrayIcon.h"
#include "base/UserDefaults.h"
#include "meetings/PulseFixture.h"
#include "meetings/RecordingController.h"
#include "stores/SessionStore.h"
#include "support/Warten.h"
#include "time/ZeitTracker.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using test::warteBis;

class TrayRecording : public test::MitPulse {};

TEST_F(TrayRecording, RowDrivesTheControllerAndQuittingStopsInOrder)
{
    KontorixApp app(UserDefaults::shared());
    app.openMenuBarWindow();
    AufnahmeZeile& zeile = *app.tray()->fenster()->aufnahmeZeile();
    RecordingController& controller = app.controller();
    EXPECT_EQ(zeile.hauptKnopf()->text(), "Aufnahme starten");
    EXPECT_TRUE(zeile.stummKnopf()->isHidden());
    EXPECT_TRUE(zeile.pauseKnopf()->isHidden());
    EXPECT_EQ(zeile.anzahl()->text(), "0");
    EXPECT_EQ(app.tray()->symbolName(), "stopwatch");

    zeile.hauptKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return controller.isRecording(); }, 15000)) << controller.status().toStdString();
    EXPECT_EQ(zeile.hauptKnopf()->text(), "Aufnahme stoppen");
    EXPECT_EQ(zeile.anzahl()->text(), "1");
    EXPECT_EQ(app.tray()->symbolName(), "record.circle.fill");
    EXPECT_FALSE(zeile.stummKnopf()->isHidden());

    // The recorder takes each change and the controller mirrors it back.
    zeile.stummKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return controller.stumm(); }, 15000));
    EXPECT_EQ(zeile.stummKnopf()->toolTip(), "Mikrofon wieder aufnehmen");
    zeile.pauseKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return controller.pausiert(); }, 15000));
    EXPECT_FALSE(zeile.stummKnopf()->isEnabled()) << "no mute change while paused";
    EXPECT_EQ(zeile.pauseKnopf()->toolTip(), "Aufnahme fortsetzen");
    zeile.pauseKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return !controller.pausiert(); }, 15000));

    // Quitting during the recording closes both tracks and keeps the meeting.
    const QString id = controller.sessionId();
    test::zeitVergehenLassen(1000); // a second of both tracks, so quitting has something to close
    app.beenden();
    const SessionStore gespeichert;
    ASSERT_NE(gespeichert.session(id), nullptr);
    EXPECT_EQ(gespeichert.session(id)->status, SessionStatus::recorded);
    const QDir ordner(RecordingController::meetingFolder(id));
    EXPECT_GT(QFileInfo(ordner.filePath(QStringLiteral("system.caf"))).size(), 0);
    EXPECT_GT(QFileInfo(ordner.filePath(QStringLiteral("mic.caf"))).size(), 0);
}

// An end with no one to ask (a logout, a kill, the session's end) closes a
// running recording in order all the same: both tracks, the meeting stored
// as recorded with its length, not left as running. The signal's end, and
// any other end of the event loop.
TEST_F(TrayRecording, AnEndWithoutAQuestionClosesTheRecordingInOrder)
{
    // Each comes while the program's event loop runs, as in the program.
    const struct Fall {
        const char* name;
        std::function<void(KontorixApp&)> enden;
    } faelle[] = {
        {"signal", [](KontorixApp& app) { app.beendenAufSignal(); }},
        {"the event loop ends", [](KontorixApp&) { QCoreApplication::exit(0); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QString id;
        {
            KontorixApp app(UserDefaults::shared());
            RecordingController& controller = app.controller();
            controller.start(app.store());
            ASSERT_TRUE(warteBis([&] { return controller.isRecording(); }, 15000)) << controller.status().toStdString();
            id = controller.sessionId();
            test::zeitVergehenLassen(1000);
            QTimer::singleShot(0, &app, [&] { fall.enden(app); });
            QCoreApplication::exec();
            EXPECT_FALSE(controller.isRecording());
        }
        const SessionStore gespeichert;
        ASSERT_NE(gespeichert.session(id), nullptr);
        EXPECT_EQ(gespeichert.session(id)->status, SessionStatus::recorded);
        EXPECT_GE(gespeichert.session(id)->duration, 0.9);
        const QDir ordner(RecordingController::meetingFolder(id));
        EXPECT_GT(QFileInfo(ordner.filePath(QStringLiteral("system.caf"))).size(), 0);
        EXPECT_GT(QFileInfo(ordner.filePath(QStringLiteral("mic.caf"))).size(), 0);
    }
}

TEST_F(TrayRecording, MenuCommandFollowsTheController)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    QAction* befehl = window.findChild<QAction*>(QStringLiteral("aufnahme"));
    ASSERT_NE(befehl, nullptr);
    EXPECT_EQ(befehl->text(), "Aufnahme starten");
    EXPECT_EQ(befehl->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // A timer run shows in the tray until a recording runs, and again after it.
    app.startTray();
    app.zeit().starte(QStringLiteral("20260101-090000"), QStringLiteral("Website"), Date::now());
    EXPECT_EQ(app.tray()->symbolName(), "play.fill+stopwatch");
    befehl->trigger();
    ASSERT_TRUE(warteBis([&] { return app.controller().isRecording(); }, 15000)) << app.controller().status().toStdString();
    EXPECT_EQ(befehl->text(), "Aufnahme stoppen");
    EXPECT_EQ(app.tray()->symbolName(), "record.circle.fill");
    befehl->trigger();
    ASSERT_TRUE(warteBis([&] { return !app.controller().isRecording(); }, 15000));
    EXPECT_EQ(app.tray()->symbolName(), "play.fill+stopwatch");
    app.zeit().verwerfen();
    EXPECT_EQ(befehl->text(), "Aufnahme starten");
    // The finishing work runs on; the command waits for it.
    EXPECT_EQ(befehl->isEnabled(), !app.controller().busy());
    ASSERT_TRUE(warteBis([&] { return !app.controller().busy(); }, 60000));
}

} // namespace
} // namespace kx
