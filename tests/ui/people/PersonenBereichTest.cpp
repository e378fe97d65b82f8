/*
 * Runs the people area of the real main window on stores that sync with a second workstation
 * through a local test server. One test follows a person from selection through typing to a
 * removal that arrives by sync, and watches which page the detail stack shows. The other opens the
 * management dialogs and the planning area's team page and checks that each one holds the proper
 * view. The window works on objects that belong to the first workstation, which fixes the order in
 * which the fixture takes everything down.
 */
#include "meetings/RecordingController.h"
#include "support/Kind.h"
#include "sync/SyncArbeitsplatz.h"
#include "ui/kit/EmptyState.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MitarbeiterController.h"
#include "ui/main/PlanungController.h"
#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/people/PersonDetail.h"
#include "ui/people/SkillManagerView.h"
#include "ui/people/TeamVerwaltungView.h"

#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Two workstations on the loopback sync server; the main window runs on the first.
class PersonenBereichTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        // The base comes first because the workstations put their folders below env().root().
        IsolatedTest::SetUp();
        server = std::make_unique<SyncTestServer>();
        // Both accounts must exist on the server before the workstations log in with them.
        server->benutzerAnlegen(u"anna"_s);
        server->benutzerAnlegen(u"bert"_s);
        a = std::make_unique<Arbeitsplatz>(env().root() + u"/a"_s);
        b = std::make_unique<Arbeitsplatz>(env().root() + u"/b"_s);
        a->anmelden(*server, u"anna"_s);
        b->anmelden(*server, u"bert"_s);
        controller = std::make_unique<RecordingController>();
        window = std::make_unique<MainWindow>(MainWindowUmgebung{UserDefaults::shared(), *a->sessions, *a->projekte,
                                                                 *a->personen, *a->engine, *controller, *a->entwuerfe, {}});
    }
    void TearDown() override
    {
        // The window goes first, as it was given the first workstation's stores and the
        // controller. The workstations go before the server they are logged in to.
        window.reset();
        controller.reset();
        a.reset();
        b.reset();
        server.reset();
        IsolatedTest::TearDown();
    }

    std::unique_ptr<SyncTestServer> server;
    std::unique_ptr<Arbeitsplatz> a;
    std::unique_ptr<Arbeitsplatz> b;
    std::unique_ptr<RecordingController> controller;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PersonenBereichTest, TheSelectedPersonOpensItsEditorUntilASyncRemovesThePerson)
{
    Person ada;
    ada.id = QUuid::createUuid();
    ada.name = u"Ada"_s;
    a->personen->update(ada);
    // The order matters: a has to deliver the person before b asks the server for changes.
    a->sync();
    b->sync();
    ASSERT_EQ(b->personen->personen().size(), 1u);

    // The editor follows its person while shown.
    window->show();
    window->showArea(SidebarMode::personen);
    window->mitarbeiter().waehle(ada.id);
    // The cast gives null when another page is in front, so the assertion below also proves that
    // the selection opened the editor.
    auto* editor = qobject_cast<PersonDetail*>(window->detailStapel()->currentWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->personId(), ada.id);
    EXPECT_EQ(kind<QLineEdit>(editor, "name")->text(), u"Ada"_s);

    // Typing keeps the editor in front all along: hidden for a moment, its field would lose the focus.
    QSignalSpy wechsel(window->detailStapel(), &QStackedWidget::currentChanged);
    QTest::keyClick(kind<QLineEdit>(editor, "name"), Qt::Key_End); // behind the name shown from its start
    QTest::keyClicks(kind<QLineEdit>(editor, "name"), u" L"_s);
    EXPECT_EQ(window->detailStapel()->currentWidget(), editor);
    EXPECT_TRUE(wechsel.isEmpty());
    EXPECT_EQ(a->personen->personen()[0].name, u"Ada L"_s);
    a->sync();
    b->sync();
    ASSERT_EQ(b->personen->personen()[0].name, u"Ada L"_s);

    // Here b syncs first, so that the removal is on the server when a asks.
    b->personen->removePerson(ada.id);
    b->sync();
    a->sync();
    ASSERT_TRUE(a->personen->personen().empty());
    // Waits because the page may change only after the store has. Two outcomes count: the editor
    // stays in front and shows its placeholder, or a separate empty page has taken its place.
    // Either must carry the title that asks for a selection.
    EXPECT_TRUE(warteBis([&] {
        auto* seite = window->detailStapel()->currentWidget();
        auto* leer = seite == editor ? editor->platzhalter() : qobject_cast<EmptyState*>(seite);
        return (seite != editor || editor->zeigtPlatzhalter()) && leer && leer->title() == u"Mitarbeiter wählen"_s;
    }));
}

TEST_F(PersonenBereichTest, TheCatalogueMenuAndThePlanningTeamEntryShowTheRealScreens)
{
    window->showArea(SidebarMode::personen);
    QDialog* skills = window->mitarbeiter().skillsVerwalten();
    EXPECT_NE(qobject_cast<SkillManagerView*>(skills), nullptr);
    EXPECT_EQ(skills->windowModality(), Qt::WindowModal);
    // Closed before the next one opens, since it is modal to the window.
    skills->close();
    QDialog* arten = window->mitarbeiter().abrechnungsartenVerwalten();
    EXPECT_NE(qobject_cast<AbrechnungsartenManagerView*>(arten), nullptr);
    arten->close();
    QDialog* teams = window->mitarbeiter().teamsVerwalten();
    // Searched as a child, because here the dialog is a frame around the view, while the two
    // dialogs before are the views themselves.
    EXPECT_NE(teams->findChild<TeamVerwaltungView*>(), nullptr);
    teams->close();

    window->showArea(SidebarMode::planung);
    window->planung().setBereich(PlanungBereich::teams);
    // The page may wrap the view, so the view is searched below it, and a missing page ends in the
    // assertion and not in a crash.
    QWidget* seite = window->detailStapel()->currentWidget();
    auto* view = seite ? seite->findChild<TeamVerwaltungView*>() : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->maximumWidth(), 760);
    // QWIDGETSIZE_MAX is Qt's value for no limit: on this page the list may grow to its full
    // height.
    EXPECT_EQ(view->findChild<QScrollArea*>(u"liste"_s)->maximumHeight(), QWIDGETSIZE_MAX);
}

} // namespace
} // namespace kx::test
