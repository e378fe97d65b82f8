/*
 * Checks that both kinds of to-do row, the loose one and the one from a project, react alike to
 * mouse and keyboard. A table holds one builder per kind, returning the row with a spy on its
 * oeffnen signal, and a single loop puts each through the same clicks and keys. The spy's count is
 * cumulative, so each expected number builds on the steps before it.
 */
#include "support/TestEnvironment.h"
#include "ui/workspace/LoseZeile.h"
#include "ui/workspace/ProjektZeile.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class AufgabenZeilenTest : public test::IsolatedTest {};

// A to-do row shows a hand and opens its task on a click anywhere on it; the
// keyboard reaches it with Tab and opens it with Space or Return alike.
TEST_F(AufgabenZeilenTest, ARowOpensOnClickAndOnSpaceOrReturnWhenFocused)
{
    struct Fall {
        const char* name;
        std::function<std::pair<QWidget*, QSignalSpy*>()> bauen;
    };
    LoseAufgabe lose = LoseAufgabe::neu();
    lose.titel = u"Angebot anfordern"_s;
    const ProjektAufgabenModell::Zeile projekt{.projektId = u"p1"_s, .projektName = u"Neubau"_s,
                                               .aufgabeId = QUuid::createUuid(), .titel = u"Statik prüfen"_s};
    const std::vector<Fall> faelle = {
        {"lose", [&] {
             // Both pointers are raw and pass to the caller, which wraps them at once. The spy is
             // declared after the row there and so is destroyed before it.
             auto* z = new LoseZeile(lose);
             return std::pair<QWidget*, QSignalSpy*>{z, new QSignalSpy(z, &LoseZeile::oeffnen)};
         }},
        {"projekt", [&] {
             auto* z = new ProjektZeile(projekt);
             return std::pair<QWidget*, QSignalSpy*>{z, new QSignalSpy(z, &ProjektZeile::oeffnen)};
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto [roh, spyRoh] = f.bauen();
        std::unique_ptr<QWidget> zeile(roh);
        std::unique_ptr<QSignalSpy> geoeffnet(spyRoh);
        zeile->resize(400, zeile->sizeHint().height());
        zeile->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(zeile.get()));
        EXPECT_EQ(zeile->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(zeile->focusPolicy() & Qt::TabFocus) << "the keyboard reaches what the mouse opens";

        // Three pixels from the left edge, to show that the margin of the row opens it too.
        QTest::mouseClick(zeile.get(), Qt::LeftButton, {}, QPoint(3, zeile->height() / 2));
        EXPECT_EQ(geoeffnet->count(), 1);
        zeile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(zeile.get(), Qt::Key_Space);
        EXPECT_EQ(geoeffnet->count(), 2);
        QTest::keyClick(zeile.get(), Qt::Key_Return);
        EXPECT_EQ(geoeffnet->count(), 3);
        // Neither a letter nor Space with Ctrl may raise the count, which stays at 3.
        QTest::keyClick(zeile.get(), Qt::Key_A);
        QTest::keyClick(zeile.get(), Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(geoeffnet->count(), 3) << "other keys open nothing";
    }
}

} // namespace
} // namespace kx
