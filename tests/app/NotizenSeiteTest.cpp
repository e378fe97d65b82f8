#include "stores/BenutzerStore.h"
#include "stores/ProjectStore.h"
#include "support/AppFixture.h"
#include "support/Warten.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PlanungController.h"
#include "ui/workspace/NotizKarte.h"
#include "ui/workspace/NotizLauf.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/workspace/NotizenView.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class NotizenSeiteTest : public test::AppFixture {};

// The planning area's notes entry shows the notes screen, a fresh one on every visit;
// the run object stays with the window.
TEST_F(NotizenSeiteTest, EachVisitMakesAFreshScreenAndAProjectLinkOpensTheProject)
{
    stores();
    Project p = projects->create(u"Neubau Nord"_s);
    Notiz n;
    n.id = QUuid::createUuid();
    n.projektId = p.id;
    n.zustand = Notiz::Zustand::offen;
    n.erstelltAm = Date::now();
    n.fassungen.push_back(NotizFassung::neu(1, u"Anruf Brandt"_s, std::nullopt));
    projects->aendern(p.id, [&](Project& x) { x.notizen.push_back(n); });
    MainWindow& w = fenster();
    w.show();
    w.showArea(SidebarMode::planung);
    w.setPlanungBereich(PlanungBereich::notizen);

    QPointer<NotizenView> erste = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(erste);
    ASSERT_TRUE(test::warteBis([&] { return erste->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().size() == 1; }));
    NotizLauf* lauf = &w.findChild<PlanungController*>()->notizLauf();

    w.setPlanungBereich(PlanungBereich::auslastung);
    w.setPlanungBereich(PlanungBereich::notizen);
    auto* zweite = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(zweite);
    EXPECT_TRUE(test::warteBis([&] { return erste.isNull(); })) << "the old screen and its state are gone";
    EXPECT_EQ(&w.findChild<PlanungController*>()->notizLauf(), lauf);

    ASSERT_TRUE(test::warteBis([&] { return zweite->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().size() == 1; }));
    QTest::mouseClick(zweite->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().front()->findChild<QToolButton*>(u"projektLink"_s),
                      Qt::LeftButton);
    EXPECT_EQ(w.currentArea(), SidebarMode::projects);
}

} // namespace
} // namespace kx
