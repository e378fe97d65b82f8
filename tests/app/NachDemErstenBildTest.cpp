#include "app/NachDemErstenBild.h"

#include "support/TestEnvironment.h"
#include "support/Zeichnungen.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kx {
namespace {

class NachDemErstenBildTest : public test::IsolatedTest {};

// The work waits for the window's first picture, runs once after it, and not
// at all when the window goes before it is painted.
TEST_F(NachDemErstenBildTest, RunsOnceAfterTheFirstPictureAndNotForAWindowGone)
{
    auto fenster = std::make_unique<QWidget>();
    fenster->resize(200, 100);
    int gelaufen = 0;
    const test::Zeichnungen bilder(fenster.get());
    NachDemErstenBild::ausfuehren(*fenster, [&] {
        EXPECT_GT(bilder.anzahl(), 0) << "ran before the window was painted";
        ++gelaufen;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(gelaufen, 0);

    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gelaufen > 0; }, 2000));
    fenster->update();
    QTest::qWait(50);
    fenster->hide();
    fenster->show();
    QTest::qWait(50);
    EXPECT_EQ(gelaufen, 1);

    auto weg = std::make_unique<QWidget>();
    int ohneFenster = 0;
    NachDemErstenBild::ausfuehren(*weg, [&] { ++ohneFenster; });
    weg.reset();
    QTest::qWait(NachDemErstenBild::spaetestensMs + 200);
    EXPECT_EQ(ohneFenster, 0);
}

} // namespace
} // namespace kx
