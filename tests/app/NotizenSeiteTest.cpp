/*
 * Drives the main window through the notes screen of the planning area to check what a visit keeps
 * and what it discards. A project with one note goes into the store before the window opens on
 * that screen; each test then leaves, by another section or another area, and comes back. The
 * screen has to be looked up again after each return, because the earlier widget does not serve a
 * second visit, while the run object and unsaved input must outlast it. The list of notes may fill
 * late, so tests wait for its single row before they touch it.
 */
#include "stores/BenutzerStore.h"
#include "stores/ProjectStore.h"
#include "support/AppFixture.h"
#include "support/Kind.h"
#include "support/Warten.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PlanungController.h"
#include "ui/workspace/NotizKarte.h"
#include "ui/workspace/NotizLauf.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/workspace/NotizenView.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class NotizenSeiteTest : public test::AppFixture {
protected:
    // A project with one released note.
    Project projektMitNotiz()
    {
        stores();
        const Project p = projects->create(u"Neubau Nord"_s);
        Notiz n;
        n.id = QUuid::createUuid();
        n.projektId = p.id;
        // This state is what makes the note a released one for the tests below.
        n.zustand = Notiz::Zustand::offen;
        n.erstelltAm = Date::now();
        n.fassungen.push_back(NotizFassung::neu(1, u"Anruf Brandt"_s, std::nullopt));
        EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.notizen.push_back(n); }));
        // Read again from the store: p was copied before the note was added and would come back
        // without it.
        return *projects->project(p.id);
    }
    // The window, shown on the planning area's notes.
    MainWindow& notizenZeigen()
    {
        MainWindow& w = fenster();
        w.show();
        w.showArea(SidebarMode::planung);
        // The section is picked last, once the planning area it belongs to is showing.
        w.setPlanungBereich(PlanungBereich::notizen);
        return w;
    }
};

// The planning area's notes entry shows the notes screen, a fresh one on every visit;
// the run object stays with the window.
TEST_F(NotizenSeiteTest, EachVisitMakesAFreshScreenAndAProjectLinkOpensTheProject)
{
    const Project p = projektMitNotiz();
    MainWindow& w = notizenZeigen();

    // QPointer turns null when the widget is destroyed, which is how the end of the first screen
    // is noticed further down.
    QPointer<NotizenView> erste = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(erste);
    ASSERT_TRUE(test::warteBis([&] { return erste->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().size() == 1; }));
    // Kept as an address, so that the later comparison shows the same object and not just an equal
    // one.
    NotizLauf* lauf = &w.findChild<PlanungController*>()->notizLauf();

    // One section away and back is enough to have the screen replaced; the area stays the same.
    w.setPlanungBereich(PlanungBereich::auslastung);
    w.setPlanungBereich(PlanungBereich::notizen);
    auto* zweite = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(zweite);
    EXPECT_TRUE(test::warteBis([&] { return erste.isNull(); })) << "the old screen and its state are gone";
    EXPECT_EQ(&w.findChild<PlanungController*>()->notizLauf(), lauf);

    ASSERT_TRUE(test::warteBis([&] { return zweite->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().size() == 1; }));
    // The link sits inside the note's row. The click is judged by the area the window ends up in.
    QTest::mouseClick(zweite->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().front()->findChild<QToolButton*>(u"projektLink"_s),
                      Qt::LeftButton);
    EXPECT_EQ(w.currentArea(), SidebarMode::projects);
}

// A fresh screen on every visit, but what was typed and not yet saved comes
// back: the capture text with its origin and project, and a correction being
// written.
TEST_F(NotizenSeiteTest, TypedTextAndChoicesOutliveAVisitElsewhere)
{
    const Project p = projektMitNotiz();
    MainWindow& w = notizenZeigen();
    auto* erste = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(erste);
    QTest::keyClicks(test::kind<QPlainTextEdit>(erste, "neuText"), u"Telefonat Kessler"_s);
    auto* herkunft = test::kind<QComboBox>(erste, "herkunftWahl");
    // Index 1, because a combo box moves to 0 by itself when its first item goes in; a lost choice
    // would then look like a kept one.
    herkunft->setCurrentIndex(1);
    auto* projekt = test::kind<QComboBox>(erste, "projektWahl");
    // Chosen by the project's id, not by its text. An id that is not in the list gives -1, and the
    // comparison with p.id after the return would fail.
    projekt->setCurrentIndex(projekt->findData(p.id));
    ASSERT_TRUE(test::warteBis([&] { return erste->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().size() == 1; }));
    auto* karte = static_cast<NotizKarte*>(erste->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().front());
    // The card's own signals stand in for the user opening the correction and typing into it. The
    // cast relies on the rows of this list being note cards.
    Q_EMIT karte->korrekturUmgeschaltet(true);
    Q_EMIT karte->korrekturGeaendert(u"Anruf Brandt, Rückruf morgen"_s);

    // Leaves the whole planning area this time, where the test above only changes the section.
    w.showArea(SidebarMode::projects);
    w.showArea(SidebarMode::planung);
    w.setPlanungBereich(PlanungBereich::notizen);
    auto* zweite = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(zweite);
    EXPECT_EQ(test::kind<QPlainTextEdit>(zweite, "neuText")->toPlainText(), u"Telefonat Kessler"_s);
    EXPECT_EQ(test::kind<QComboBox>(zweite, "herkunftWahl")->currentIndex(), 1);
    EXPECT_EQ(test::kind<QComboBox>(zweite, "projektWahl")->currentData().toString(), p.id);
    // Restored text counts like typed text: the draft can be saved without another key press.
    EXPECT_TRUE(test::kind<QPushButton>(zweite, "alsEntwurfSichern")->isEnabled());
    ASSERT_TRUE(test::warteBis([&] { return zweite->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().size() == 1; }));
    auto* karte2 = static_cast<NotizKarte*>(zweite->findChild<ZeilenListe*>(u"notizen"_s)->zeilen().front());
    // The stored note still says only "Anruf Brandt", so the longer text can come only from the
    // unsaved correction.
    EXPECT_EQ(karte2->findChild<QPlainTextEdit*>()->toPlainText(), u"Anruf Brandt, Rückruf morgen"_s);

    // Saved, the form is empty on the next visit too.
    test::kind<QPushButton>(zweite, "alsEntwurfSichern")->click();
    w.setPlanungBereich(PlanungBereich::auslastung);
    w.setPlanungBereich(PlanungBereich::notizen);
    auto* dritte = qobject_cast<NotizenView*>(w.detailStapel()->currentWidget());
    ASSERT_TRUE(dritte);
    EXPECT_TRUE(test::kind<QPlainTextEdit>(dritte, "neuText")->toPlainText().isEmpty());
}

} // namespace
} // namespace kx
