/*
 * Follows one booked hour through the main window: stored without a task, it is the single row of
 * the planning area's time sheet, and that row's origin button leads to its project, whose screen
 * then opens the inbox holding one entry.
 */
#include "support/AppFixture.h"
#include "time/Zeitbuchung.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/PlanungController.h"
#include "ui/main/ProjekteController.h"
#include "ui/project/ProjectDetail.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/time/ZeitEingangView.h"
#include "ui/time/ZeitnachweisView.h"

#include <QToolButton>

namespace kx::test {
namespace {

class ZeitHostTest : public AppFixture {};

TEST_F(ZeitHostTest, PlanningShowsTheTimeSheetWhoseOriginOpensTheProjectAndTheProjectScreenOpensItsInbox)
{
    MainWindow& w = fenster();
    Project p = projects->create(QStringLiteral("Website"));
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::now();
    t.stunden = 1;
    // The std::nullopt books the hour under no task, which is why the inbox has a row to show
    // further down.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { Zeitbuchung::lege(t, std::nullopt, x); }));

    w.showArea(SidebarMode::planung);
    w.planung().setBereich(PlanungBereich::zeiten);
    auto* blatt = qobject_cast<ZeitnachweisView*>(w.detailStapel()->currentWidget());
    ASSERT_NE(blatt, nullptr);
    // Asserted rather than expected, because an empty list would make the index 0 below invalid.
    ASSERT_EQ(blatt->zeilen().size(), 1u);
    ZeitnachweisView::herkunftKnopf(blatt->zeilen()[0])->click();
    EXPECT_EQ(w.currentArea(), SidebarMode::projects);
    EXPECT_EQ(w.projekte().auswahl(), p.id);

    ProjectDetail* detail = w.projekte().projectDetail();
    ASSERT_NE(detail, nullptr);
    // Returns although the view is window-modal, so the test can find it as a child and click its
    // button itself.
    detail->zeigeZeitEingang();
    auto* eingang = detail->findChild<ZeitEingangView*>();
    ASSERT_NE(eingang, nullptr);
    EXPECT_EQ(eingang->windowModality(), Qt::WindowModal);
    EXPECT_EQ(eingang->zeilen().size(), 1u);
    eingang->findChild<QPushButton*>(QStringLiteral("fertigKnopf"))->click();
}

} // namespace
} // namespace kx::test
