#include "ui/kit/CheckboxLikeToggle.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The square follows the bound value only; a click on the square or on the
// label, or the space key, asks for the opposite value and changes nothing.
TEST(CheckboxLikeToggle, AClickAsksForTheChangeAndTheSquareWaitsForTheValue)
{
    CheckboxLikeToggle toggle(QStringLiteral("Support & Wartung"));
    toggle.resize(toggle.sizeHint());
    toggle.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toggle));
    EXPECT_EQ(toggle.label(), QStringLiteral("Support & Wartung"));
    EXPECT_TRUE(toggle.shortcut().isEmpty()) << "an & in the label is no mnemonic";
    QSignalSpy gewuenscht(&toggle, &CheckboxLikeToggle::wechselGewuenscht);

    const QPoint aufDemText(toggle.width() - 6, toggle.height() / 2);
    const QPoint aufDemQuadrat(6, toggle.height() / 2);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, aufDemText);
    const QImage aus = toggle.grab().toImage(); // after the click: the focus is part of the look
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, aufDemQuadrat);
    ASSERT_EQ(gewuenscht.size(), 2);
    EXPECT_TRUE(gewuenscht[0][0].toBool());
    EXPECT_TRUE(gewuenscht[1][0].toBool()) << "still off, so it asks for on again";
    EXPECT_FALSE(toggle.wert());
    EXPECT_EQ(toggle.grab().toImage(), aus) << "the square did not flip by itself";

    toggle.setWert(true);
    EXPECT_NE(toggle.grab().toImage(), aus);
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    ASSERT_EQ(gewuenscht.size(), 3);
    EXPECT_FALSE(gewuenscht[2][0].toBool());
    EXPECT_TRUE(toggle.wert());
}

} // namespace
} // namespace kx
