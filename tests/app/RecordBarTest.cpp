#include "app/KontorixApp.h"
#include "base/UserDefaults.h"
#include "meetings/PulseFixture.h"
#include "meetings/RecordingController.h"
#include "support/GanzSichtbar.h"
#include "support/Warten.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordBar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::warteBis;

class RecordBarTest : public test::MitPulse {};
class RecordBarOhneTonTest : public test::IsolatedTest {};

// The bar sits in the sidebar of a 1024 px window; every state shows its whole title and buttons,
// also with the sidebar dragged as narrow as it goes.
TEST_F(RecordBarTest, TitleAndButtonsFitWhileRecordingMutedAndPaused)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    window.resize(1024, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RecordBar* bar = window.recordBar();
    RecordingController& controller = app.controller();
    const auto ganz = [&](const QString& titel) {
        EXPECT_TRUE(warteBis([&] { return bar->titel()->text() == titel; }, 2000));
        auto* teiler = window.findChild<QSplitter*>(QStringLiteral("hauptTeiler"));
        ASSERT_NE(teiler, nullptr);
        for (const int seitenleiste : {340, 0}) {
            // Dragged to 0, the splitter stops the sidebar at its floor.
            teiler->setSizes({seitenleiste, 1024 - seitenleiste});
            QCoreApplication::sendPostedEvents(); // the bar's layout follows the new title and width
            const std::string fall = titel.toStdString() + " bei " + std::to_string(teiler->sizes().value(0)) + " px";
            EXPECT_EQ(test::abgeschnitten(*bar->titel()).toStdString(), "") << fall;
            for (const QPushButton* knopf : {bar->stummKnopf(), bar->pauseKnopf()})
                EXPECT_EQ(test::abgeschnitten(*knopf).toStdString(), "") << fall;
        }
    };

    bar->knopf()->click();
    ASSERT_TRUE(warteBis([&] { return controller.isRecording(); }, 15000)) << controller.status().toStdString();
    ganz(QStringLiteral("Aufnahme läuft"));
    bar->stummKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return controller.stumm(); }, 15000));
    ganz(QStringLiteral("Aufnahme läuft — Mikrofon aus"));
    bar->pauseKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return controller.pausiert(); }, 15000));
    ganz(QStringLiteral("Aufnahme pausiert"));
    app.beenden();
}

// Ready, and after a start that failed without a sound server with a status
// of several lines: at any height the window allows, the bar keeps its room.
// The button stays above the level rows and the status shows whole; the
// meetings list gives way.
TEST_F(RecordBarOhneTonTest, ReadyOrFailedTheButtonStaysAboveTheLevelsAtTheWindowsMinimumHeight)
{
    KontorixApp app(UserDefaults::shared());
    MainWindow& window = app.openMainWindow();
    window.resize(window.minimumSize());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RecordBar* bar = window.recordBar();
    const auto unten = [&](const QWidget* w) { return w->mapTo(bar, QPoint(0, w->height())).y(); };
    const auto oben = [&](const QWidget* w) { return w->mapTo(bar, QPoint(0, 0)).y(); };
    const auto liegtUebereinander = [&](const std::string& zustand) {
        for (const int hoehe : {window.minimumHeight(), 580, 700}) {
            window.resize(window.minimumWidth(), hoehe);
            QCoreApplication::sendPostedEvents();
            const std::string fall = zustand + ", " + std::to_string(window.height()) + " px hoch";
            EXPECT_EQ(test::abgeschnitten(*bar->status()).toStdString(), "") << fall;
            EXPECT_LE(unten(bar->knopf()), oben(bar->pegelMikro())) << fall;
            EXPECT_LE(unten(bar->status()), oben(bar->pegelMikro())) << fall;
            EXPECT_LE(unten(bar->engine()), bar->height()) << fall;
        }
    };
    liegtUebereinander("bereit");
    bar->knopf()->click();
    ASSERT_TRUE(warteBis([&] { return bar->status()->text().startsWith(QStringLiteral("Start fehlgeschlagen")); }, 15000))
        << bar->status()->text().toStdString();
    EXPECT_GE(bar->status()->heightForWidth(bar->status()->width()), 2 * bar->status()->fontMetrics().lineSpacing());
    liegtUebereinander("fehlgeschlagen");
    app.beenden();
}

} // namespace
} // namespace kx
