#include "support/TestEnvironment.h"
#include "ui/budget/BudgetZeile.h"
#include "ui/budget/UrteilListe.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class KlickbareZeilenTest : public test::IsolatedTest {};

// A clickable budget row acts on a click and, once reached with Tab, on Space
// or Return; a row that is not clickable shows no hand and takes no key.
TEST_F(KlickbareZeilenTest, AClickableRowActsOnClickSpaceAndReturnAndAnOtherLooksInert)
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

// The list of judged tasks opens a row on a click and, reached with Tab, the
// current row on Space or Return; without a click action it takes no focus.
TEST_F(KlickbareZeilenTest, JudgedTasksOpenOnClickSpaceAndReturn)
{
    UrteilListe liste;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    liste.setZeilen({{.id = a, .titel = u"Statik"_s}, {.id = b, .titel = u"Fassade"_s}});
    EXPECT_FALSE(liste.focusPolicy() & Qt::TabFocus);
    std::vector<QUuid> geoeffnet;
    liste.setOnKlick([&](const QUuid& id) { geoeffnet.push_back(id); });
    EXPECT_TRUE(liste.focusPolicy() & Qt::TabFocus);
    liste.resize(400, liste.sizeHint().height());
    liste.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));

    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.bereich(1).center());
    liste.setFocus(Qt::TabFocusReason);
    liste.setCurrentIndex(liste.model()->index(0, 0));
    QTest::keyClick(&liste, Qt::Key_Space);
    QTest::keyClick(&liste, Qt::Key_Down);
    QTest::keyClick(&liste, Qt::Key_Return);
    EXPECT_EQ(geoeffnet, (std::vector<QUuid>{b, a, b}));
}

} // namespace
} // namespace kx
