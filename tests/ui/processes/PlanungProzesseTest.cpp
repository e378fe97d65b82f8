/*
 * Opens the process entry of the planning area in the main window and checks that the detail stack
 * shows the template library, and that its button for standard templates fills both the store and
 * the card list.
 */
#include "support/AppFixture.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/PlanungController.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/processes/ProzessvorlagenView.h"

#include <QPushButton>

namespace kx::test {
namespace {

class PlanungProzesseTest : public AppFixture {};

TEST_F(PlanungProzesseTest, ThePlanningProcessEntryShowsTheLibraryEmbedded)
{
    MainWindow& w = fenster();
    w.showArea(SidebarMode::planung);
    w.planung().setBereich(PlanungBereich::prozesse);
    QWidget* seite = w.detailStapel()->currentWidget();
    auto* view = qobject_cast<ProzessvorlagenView*>(seite);
    // The cast gives null for any other page, so stop before using it.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("fertig")), nullptr);
    view->findChild<QPushButton*>(QStringLiteral("standardvorlagen"))->click();
    EXPECT_EQ(personen->prozessvorlagen().size(), 4u);
    EXPECT_EQ(view->findChild<ZeilenListe*>(QStringLiteral("vorlagenKarten"))->zeilen().size(), 4u);
}

} // namespace
} // namespace kx::test
