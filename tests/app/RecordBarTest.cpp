#include "app/KontorixApp.h"
#include "base/UserDefaults.h"
#include "meetings/PulseFixture.h"
#include "meetings/RecordingController.h"
#include "support/GanzSichtbar.h"
#include "support/Warten.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordBar.h"

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::warteBis;

class RecordBarTest : public test::MitPulse {};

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

} // namespace
} // namespace kx
