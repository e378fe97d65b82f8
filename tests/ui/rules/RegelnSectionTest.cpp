/*
 * Drives a RegelnSection with mouse clicks on its switch and checks which view it holds and when
 * the rules are evaluated. The store gets one project with a rule for tasks without an owner; the
 * hit count of the FlowsSection then tells whether an evaluation has run.
 */
#include "ui/kit/SegmentWahl.h"
#include "ui/processes/ProzesseSection.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/FlowsSection.h"
#include "ui/rules/RegelnSection.h"
#include "RegelnFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class RegelnSectionTest : public RegelnFixture {};

TEST_F(RegelnSectionTest, OpensOnProcessesEveryTimeAndEvaluatesAfreshOnEachSwitchToTheRules)
{
    Project p;
    p.flows = {regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner)};
    p.aufgaben = {aufgabe(u"Erste"_s)};
    const QString id = anlegen(p);
    {
        RegelnSection r(kontext(), id);
        r.show();
        EXPECT_EQ(r.bereich(), RegelnSection::Bereich::ablaeufe);
        EXPECT_NE(qobject_cast<ProzesseSection*>(r.inhalt()), nullptr);
        EXPECT_TRUE(r.beschreibung()->text().startsWith(u"Wiederkehrende Abläufe als Checkliste"_s));
        EXPECT_TRUE(gespeichert(id).flowLaeufe.empty()) << "the processes evaluate nothing";

        QTest::mouseClick(r.schalter()->knopf(1), Qt::LeftButton);
        auto* flows = qobject_cast<FlowsSection*>(r.inhalt());
        ASSERT_NE(flows, nullptr);
        EXPECT_TRUE(r.beschreibung()->text().startsWith(u"Reaktionen auf den Projektzustand."_s));
        EXPECT_EQ(flows->treffer().size(), 1u);

        // A store change only redraws; coming back to the rules evaluates again.
        EXPECT_TRUE(projects->aendern(id, [&](Project& x) { x.aufgaben.push_back(aufgabe(u"Zweite"_s)); }));
        // Still 1 although two tasks now lack an owner: the hits are those of the last evaluation.
        EXPECT_EQ(flows->treffer().size(), 1u);
        QTest::mouseClick(r.schalter()->knopf(0), Qt::LeftButton);
        EXPECT_NE(qobject_cast<ProzesseSection*>(r.inhalt()), nullptr);
        QTest::mouseClick(r.schalter()->knopf(1), Qt::LeftButton);
        // Fetched again, because another widget was the content in between and the old pointer may
        // be dead.
        flows = qobject_cast<FlowsSection*>(r.inhalt());
        ASSERT_NE(flows, nullptr);
        EXPECT_EQ(flows->treffer().size(), 2u);
        EXPECT_EQ(trefferZeilen(*flowKarten(flows)[0]).size(), 2u);
    }
    // The first section was on the rules when it was destroyed; a new one on the same project does
    // not take that choice over.
    RegelnSection neu(kontext(), id);
    neu.show();
    EXPECT_EQ(neu.bereich(), RegelnSection::Bereich::ablaeufe);
    EXPECT_TRUE(neu.schalter()->knopf(0)->isChecked());
}

} // namespace
} // namespace kx::test
