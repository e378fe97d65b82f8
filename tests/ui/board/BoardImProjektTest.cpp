/*
 * Opens the whole project screen on the fixture's project and checks that the board and the
 * inspector work together inside it. A click on the task group's add chip has to reach the store
 * and make the screen create an inspector, which did not exist before. The screen is never shown,
 * so visibility is asked relative to it.
 */
#include "BoardFixture.h"

#include "base/UserDefaults.h"
#include "ui/board/GruppenAbschnitt.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/board/ProjectRisksView.h"
#include "ui/board/ProjectTasksView.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/ProjectTab.h"
#include "ui/project/ProjectDetail.h"
#include "ui/project/ProjektUmgebung.h"

#include <gtest/gtest.h>

namespace kx::test {
namespace {

class BoardImProjektTest : public BoardFixture {
protected:
    // Replaces an earlier screen, so a reference from a previous call is void afterwards. The
    // environment is built from the fixture's own stores, and its two callbacks do nothing.
    ProjectDetail& oeffnen()
    {
        screen = std::make_unique<ProjectDetail>(projekt(), ProjektUmgebung{.sessions = *sessions,
                                                                           .projects = *projects,
                                                                           .sync = *sync,
                                                                           .benutzer = *benutzer,
                                                                           .personen = *personen,
                                                                           .defaults = UserDefaults::shared(),
                                                                           .onOpenMeeting = [](const QString&) {},
                                                                           .onOpenAdresse = [](const QUrl&, const FehlerZeile::Melder&) {}});
        screen->resize(1600, 1000);
        return *screen;
    }
    void TearDown() override
    {
        // The screen was built on the stores, so it goes before they do.
        screen.reset();
        BoardFixture::TearDown();
    }
    std::unique_ptr<ProjectDetail> screen;
};

TEST_F(BoardImProjektTest, ANewEntryOpensInTheInspectorOfTheScreen)
{
    ProjectDetail& s = oeffnen();
    s.setTab(ProjectTab::board);
    auto* board = s.findChild<ProjectTasksView*>();
    ASSERT_TRUE(board);
    EXPECT_FALSE(s.findChild<AufgabenInspektor*>());
    board->findChild<GruppenAbschnitt*>(QStringLiteral("art-task"))->findChild<AktionsChip*>(QStringLiteral("artHinzufuegen"))->click();

    ASSERT_EQ(projekt().aufgaben.size(), 1u);
    // Added from a type group, not from a gate card, the entry has no gate.
    EXPECT_FALSE(projekt().aufgaben[0].gateId);
    ASSERT_TRUE(s.findChild<AufgabenInspektor*>());
    EXPECT_TRUE(s.findChild<AufgabenInspektor*>()->isVisibleTo(&s));

    // Switching away with the inspector open must still bring up the risks tab.
    s.setTab(ProjectTab::risiken);
    EXPECT_TRUE(s.findChild<ProjectRisksView*>());
}

} // namespace
} // namespace kx::test
