/*
 * Stores one project with a single accepted task, opens the evaluation entry of the planning area
 * in the main window and checks that its scroll area holds the cross-project view with that task
 * in the benchmark.
 */
#include "support/AppFixture.h"
#include "ui/budget/AuswertungWeltView.h"
#include "ui/budget/BewertungsTabelle.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/PlanungController.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

class PlanungAuswertungTest : public AppFixture {};

TEST_F(PlanungAuswertungTest, ThePlanningEvaluationEntryShowsTheCrossProjectViewScrolling)
{
    stores();
    Project p = projects->create(u"Werk"_s);
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = u"Fundament"_s;
    a.kategorie = u"Bau"_s;
    a.aufwandPT = 2.0;
    a.status = ProjektAufgabe::Status::abgenommen;
    // Twelve booked hours are what the table shows as 1,5 PT, eight hours to the day: 12 / 8 =
    // 1.5. The estimate of 2.0 differs on purpose, so the two cannot be mixed up.
    a.taetigkeiten = {Taetigkeit{.id = QUuid::createUuid(), .stunden = 12.0}};
    p.aufgaben = {a};
    projects->update(p);

    MainWindow& w = fenster();
    w.showArea(SidebarMode::planung);
    w.planung().setBereich(PlanungBereich::auswertung);
    auto* seite = qobject_cast<QScrollArea*>(w.detailStapel()->currentWidget());
    ASSERT_NE(seite, nullptr);
    auto* view = qobject_cast<AuswertungWeltView*>(seite->widget());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->benchmark()->zeilen().size(), 1u);
    EXPECT_EQ(BewertungsTabelle::zellen(view->benchmark()->zeilen()[0]).extra, u"1,5 PT"_s);
}

} // namespace
} // namespace kx::test
