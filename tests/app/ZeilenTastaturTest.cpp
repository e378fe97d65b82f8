/*
 * Checks that buttons made as whole rows or tiles can be worked from the keyboard. Each kind is
 * built on its own, shown in an active window and given the focus, then sent one key after another
 * while a spy counts the clicks. The count runs on across the keys, so each expectation builds on
 * the one before.
 */
#include "app/SearchHitRow.h"
#include "model/Session.h"
#include "support/TestEnvironment.h"
#include "ui/meeting/StepTile.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/project/MeetingsListe.h"
#include "ui/review/KIFeedKarteView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kx {
namespace {

class ZeilenTastatur : public test::IsolatedTest {};

// Rows and tiles that are a button over their whole face, each alone in a
// window of its own as in the main window (no dialog's default button to
// fall back on): focused, Return and Enter act on them as Space does.
TEST_F(ZeilenTastatur, AFocusedRowOrTileActsOnReturnAndEnterAsOnSpace)
{
    struct Fall {
        const char* name;
        // Builds the widget only when its turn comes, so just one window at a time competes for
        // activation.
        std::function<std::unique_ptr<QAbstractButton>()> bauen;
    };
    const std::vector<Fall> faelle{
        {"search hit",
         [] {
             return std::make_unique<SearchHitRow>(SearchHit{.kind = SearchHit::Kind::projekt, .refId = QStringLiteral("p1"),
                                                             .title = QStringLiteral("Portal"), .subtitle = QStringLiteral("Projekt")});
         }},
        {"AI feed row", [] { return std::make_unique<KIFeedZeile>(nullptr, QStringLiteral("Frist morgen")); }},
        {"meeting of a project",
         [] {
             Session s;
             s.id = QStringLiteral("s1");
             s.title = QStringLiteral("Kick-off");
             s.status = SessionStatus::analyzed;
             return std::make_unique<MeetingZeile>(s);
         }},
        {"transcript line",
         [] { return std::make_unique<SegmentRow>(Segment{.start = 12.0, .end = 15.0, .text = QStringLiteral("Guten Morgen")}); }},
        {"pipeline step",
         [] {
             auto tile = std::make_unique<StepTile>(QStringLiteral("Protokoll"), QStringLiteral("doc.text"));
             tile->setZustand(FlowCard::StepState::ready, QStringLiteral("Erstellen"), QString(), true);
             return tile;
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Owned by this pass of the loop: the widget is gone before the next one has to become the
        // active window.
        const std::unique_ptr<QAbstractButton> knopf = f.bauen();
        // Takes the larger value in each direction, so a hint of 120 by 60 becomes 200 by 60 and
        // no row is too small to show.
        knopf->resize(knopf->sizeHint().expandedTo({200, 40}));
        knopf->show();
        knopf->activateWindow();
        // The focus can only be gained in an active window, so this wait has to come before
        // setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(knopf.get()));
        knopf->setFocus();
        ASSERT_TRUE(knopf->hasFocus()) << "the keyboard reaches it";
        QSignalSpy geklickt(knopf.get(), &QAbstractButton::clicked);

        QTest::keyClick(knopf.get(), Qt::Key_Return);
        EXPECT_EQ(geklickt.count(), 1) << "Return";
        // The number block has a key code of its own and sends the keypad modifier with it. Code
        // that compares for no modifiers at all would miss this key.
        QTest::keyClick(knopf.get(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(geklickt.count(), 2) << "Enter of the number block";
        // The count has to stay at 2, which shows that the modifier is looked at and not just the
        // key.
        QTest::keyClick(knopf.get(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(geklickt.count(), 2) << "Ctrl+Return belongs to a shortcut, not to the row";
        // A button clicks on the release of Space, and keyClick sends both press and release.
        QTest::keyClick(knopf.get(), Qt::Key_Space);
        EXPECT_EQ(geklickt.count(), 3) << "Space";
    }
}

} // namespace
} // namespace kx
