/*
 * Drives the rules tab of a project page through its widgets. Each test writes a project to the
 * store, opens it, switches to the tab and finds sections by type and lists by object name. Two
 * tests click through to a task and expect the inspector to appear, and one fills a process while
 * the page is open and checks that its rows are complete.
 */
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/processes/ProzesseSection.h"
#include "ui/project/ProjektFixture.h"
#include "ui/kit/SegmentWahl.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/FlowsSection.h"
#include "ui/rules/RegelnSection.h"
#include "support/BisZumEnde.h"
#include "support/Warten.h"

#include <QAbstractButton>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// The text widgets of a rule card's shown hits, in order.
std::vector<QWidget*> treffer(const FlowKarte& k)
{
    // isVisibleTo asks whether a widget would show if the card did, so hidden hits are left out
    // even when the card itself is not on screen.
    std::vector<QWidget*> out;
    for (QWidget* w : k.findChildren<QWidget*>(u"trefferText"_s))
        if (w->isVisibleTo(&k))
            out.push_back(w);
    return out;
}

class ProjektRegelnTest : public ProjektFixture {};

TEST_F(ProjektRegelnTest, TheRulesTabListsTheProcessesAndOpensATaskMadeFromAPointInTheInspector)
{
    const Project p = projects->create(u"Neubau"_s);
    ProzessInstanz run;
    run.id = QUuid::createUuid();
    run.name = u"Onboarding"_s;
    ProzessPunkt punkt;
    punkt.id = QUuid::createUuid();
    punkt.titel = u"Zugänge"_s;
    run.punkte = {punkt};
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.prozesse = {run}; }));
    // The project is read from the store again, because p is a copy taken before the process was
    // added.
    ProjectDetail& s = oeffnen(*projects->project(p.id));
    s.setTab(ProjectTab::regeln);
    auto* regeln = qobject_cast<RegelnSection*>(s.tabInhalt());
    ASSERT_NE(regeln, nullptr);
    auto* section = qobject_cast<ProzesseSection*>(regeln->inhalt());
    ASSERT_NE(section, nullptr);
    const auto* karten = section->findChild<ZeilenListe*>(u"prozessKarten"_s);
    ASSERT_NE(karten, nullptr);
    ASSERT_EQ(karten->zeilen().size(), 1u);
    // With no inspector before the click, the one found at the end must come from it.
    EXPECT_EQ(s.findChild<AufgabenInspektor*>(), nullptr);

    auto* punkte = karten->zeilen()[0]->findChild<ZeilenListe*>(u"punkte"_s);
    ASSERT_NE(punkte, nullptr);
    punkte->zeilen().at(0)->findChild<QToolButton*>(u"punktAufgabe"_s)->click();
    ASSERT_EQ(projects->project(p.id)->aufgaben.size(), 1u);
    EXPECT_NE(s.findChild<AufgabenInspektor*>(), nullptr) << "the new task is shown in the inspector";
}

TEST_F(ProjektRegelnTest, TheLastProcessCardShowsEveryPointWhenScrolledToTheEnd)
{
    const Project p = projects->create(u"Neubau"_s);
    std::vector<ProzessInstanz> laeufe;
    for (const int punkte : {6, 8, 40}) {
        ProzessInstanz run;
        run.id = QUuid::createUuid();
        run.name = u"Ablauf mit %1 Punkten"_s.arg(punkte);
        for (int i = 0; i < punkte; ++i) {
            ProzessPunkt punkt;
            punkt.id = QUuid::createUuid();
            punkt.titel = u"Punkt %1"_s.arg(i + 1);
            // The first four points of each run are done, which leaves 2 of 6, 4 of 8 and 36 of 40
            // open.
            punkt.erledigt = i < 4;
            run.punkte.push_back(punkt);
        }
        laeufe.push_back(run);
    }
    // The last process gets its points while the tab is shown.
    std::vector<ProzessPunkt> punkte = std::exchange(laeufe.back().punkte, {});
    // The exchange above empties the last run, so the store first holds runs with 6, 8 and 0
    // points.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.prozesse = laeufe; }));
    ProjectDetail& s = oeffnen(*projects->project(p.id));
    s.setTab(ProjectTab::regeln);
    s.show();
    QApplication::processEvents();
    // The 40 points arrive after the page was shown and its events were handled, so the last card
    // has to grow in a layout that already exists.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.prozesse.back().punkte = punkte; }));
    bisZumEnde(&s);
    EXPECT_EQ(listenMitLuecken(&s), QStringList());
    const auto* karten = s.findChild<ZeilenListe*>(u"prozessKarten"_s);
    ASSERT_NE(karten, nullptr);
    ASSERT_EQ(karten->zeilen().size(), 3u);
    // All 40 rows must be there, the four done ones included.
    EXPECT_EQ(karten->zeilen().back()->findChild<ZeilenListe*>(u"punkte"_s)->zeilen().size(), 40u);
}

TEST_F(ProjektRegelnTest, ARuleHitOnATaskOpensThatTaskInTheInspector)
{
    const Project p = projects->create(u"Neubau"_s);
    ProjektAufgabe offen;
    offen.id = QUuid::createUuid();
    offen.titel = u"Ohne Besitzer"_s;
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        x.aufgaben = {offen};
        x.flows = Flows::standardFlows();
    }));
    ProjectDetail& s = oeffnen(*projects->project(p.id));
    s.show();
    s.setTab(ProjectTab::regeln);
    auto* regeln = qobject_cast<RegelnSection*>(s.tabInhalt());
    ASSERT_NE(regeln, nullptr);
    // The hits are evaluated when a card comes on screen, so the section has to be visible before
    // the switch.
    ASSERT_TRUE(warteBis([&] { return regeln->isVisible(); }));
    regeln->schalter()->knopf(1)->click();
    // Read the content only after the click: the cast succeeds only once the second segment has
    // put the flows in place.
    auto* flows = qobject_cast<FlowsSection*>(regeln->inhalt());
    ASSERT_NE(flows, nullptr);
    const auto* karten = flows->findChild<ZeilenListe*>(u"flowKarten"_s);
    ASSERT_NE(karten, nullptr);
    ASSERT_FALSE(karten->zeilen().empty());
    // The static_cast is unchecked and relies on this list holding FlowKarte rows.
    const auto* karte = static_cast<const FlowKarte*>(karten->zeilen().back());
    ASSERT_EQ(treffer(*karte).size(), 1u) << "evaluated as it came on screen";
    EXPECT_EQ(s.findChild<AufgabenInspektor*>(), nullptr);

    qobject_cast<QAbstractButton*>(treffer(*karte)[0])->click();
    EXPECT_NE(s.findChild<AufgabenInspektor*>(), nullptr);
}

} // namespace
} // namespace kx::test
