#include "support/TestEnvironment.h"
#include "ui/budget/BudgetZeile.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

class BudgetZeileTest : public test::IsolatedTest {};

// A clickable budget row acts on a click and, once reached with Tab, on Space
// or Return; a row that is not clickable shows no hand and takes no key.
TEST_F(BudgetZeileTest, AClickableRowActsOnClickSpaceAndReturnAndAnOtherLooksInert)
{
    for (const bool klickbar : {true, false}) {
        SCOPED_TRACE(klickbar ? "clickable" : "inert");
        BudgetZeile zeile;
        zeile.setKlickbar(klickbar);
        zeile.resize(400, zeile.sizeHint().height());
        zeile.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&zeile));
        QSignalSpy geklickt(&zeile, &BudgetZeile::geklickt);
        EXPECT_EQ(zeile.cursor().shape(), klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_EQ(bool(zeile.focusPolicy() & Qt::TabFocus), klickbar);

        QTest::mouseClick(&zeile, Qt::LeftButton, {}, zeile.rect().center());
        zeile.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&zeile, Qt::Key_Space);
        QTest::keyClick(&zeile, Qt::Key_Return);
        EXPECT_EQ(geklickt.count(), klickbar ? 3 : 0);
    }
}

} // namespace
} // namespace kx
