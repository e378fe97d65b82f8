/*
 * Drives a real main window over real stores and checks what its lists, pages, menus, prompts and
 * banners show after clicks, key presses and direct calls. A test changes a store or a user
 * default, lets the window react, then reads the result back from the window, the store or a store
 * loaded afresh from disk. The fixture's stores, sync engine, controller and window are shared by
 * the helpers, so a restart is played by closing and opening them again. Prompts are answered
 * ahead of time through static helpers, which therefore have to be prepared before the action that
 * asks. Where a test damages or blocks a store file, pending writes or old files are dealt with
 * first and the window is looked at afterwards.
 */
#include "base/Clock.h"
#include "base/Isoliert.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "sync/SyncEngine.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/main/AreaButton.h"
#include "ui/main/AreaSwitcher.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/DetailStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/project/ProjectDetail.h"
#include "ui/project/ProjektKopf.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/ProjekteModell.h"
#include "ui/main/PersonenModell.h"
#include "ui/main/RecordBar.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/TextAbfrage.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/meeting/SessionDetail.h"
#include "ui/review/KIFeedKarteView.h"
#include "ui/review/KIFeedPanel.h"
#include "ui/settings/KISection.h"

#include "support/AppFixture.h"
#include "support/GanzSichtbar.h"
#include "support/SidebarFixtures.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using test::gezeigt;
using test::meeting;
using test::sidebarHinweis;

// A menu as "symbol text" lines; "—" for a divider, "> " before submenu entries.
QStringList eintraege(const QMenu* menu, const QString& vor = {})
{
    // A submenu's entries follow their parent directly, since the recursion appends them before
    // the loop goes on. The prefix grows with the depth, so an entry two levels down would start
    // with "> > ".
    QStringList out;
    for (QAction* a : menu->actions()) {
        // A divider has no symbol or text worth comparing, so it is turned into its mark and
        // skipped before the line for a normal entry is built.
        if (a->isSeparator()) {
            out << vor + QStringLiteral("—");
            continue;
        }
        // The space between symbol and text is written even when the symbol is missing. An entry
        // "Gruppe" without a symbol therefore reads " Gruppe", and "Bau" in a submenu reads ">
        // Bau" with two spaces; the expected lists below rely on this.
        out << vor + a->property("symbol").toString() + u' ' + a->text();
        if (a->menu())
            out << eintraege(a->menu(), vor + QStringLiteral("> "));
    }
    return out;
}

// Finds an entry by its exact text, going down into a submenu before looking at the next entry, so
// the first match in reading order wins. The text is compared raw, with any mnemonic signs still
// in it. Without a match the result is null, and most callers trigger it straight away, so a
// renamed entry ends the test in a crash and not in a failed expectation.
QAction* aktion(const QMenu* menu, const QString& text)
{
    // The parent is compared before its submenu is searched: a submenu whose own title equals the
    // text is returned itself, not one of its entries.
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* innen = aktion(a->menu(), text))
                return innen;
    }
    // Reached at each level of the recursion that found nothing; the caller one level up then goes
    // on with its next entry.
    return nullptr;
}

// Writes a file whole, replacing what was there.
bool dateiSchreiben(const QString& pfad, const QByteArray& bytes)
{
    // The file object closes when the function returns, which also writes out what is still
    // buffered. A store opened after the call therefore reads the new content.
    QFile f(pfad);
    // A failed write returns -1 and a partial one a smaller count, so comparing with the size
    // catches both. The write is not tried when opening failed.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Fixture for the tests below: it starts with freshly opened stores and a window, and clears the
// prepared answers and remembered questions on both sides of a test. These live in static state,
// so an answer left over from one test would otherwise be given to a prompt of the next.
class MainWindowTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        // The isolated environment comes first because the stores opened at the end read their
        // files and defaults from it. The two resets come before the window, so it starts with no
        // prepared answer.
        IsolatedTest::SetUp();
        ModalQuestion::reset();
        TextAbfrage::reset();
        oeffnen();
    }
    void TearDown() override
    {
        // Runs against the order of SetUp: the window and stores go while their isolated
        // environment still exists, and the environment is taken down last.
        schliessen();
        ModalQuestion::reset();
        TextAbfrage::reset();
        IsolatedTest::TearDown();
    }
    // Stores and a window, as after a start of the program.
    void oeffnen()
    {
        // Drops the sync engine of an earlier start before the stores are made again, so this also
        // works as the second half of a restart. The window comes last because it is built on
        // references to the stores and the engine.
        sync.reset();
        stores();
        fenster();
    }
    static UserDefaults& defaults() { return UserDefaults::shared(); }

    // Gives the index of the checked area button, or -1 when none is checked. The index follows
    // the order of the switcher: 0 for "Transkripte" up to 4 for "Mitarbeiter".
    int highlighted() const
    {
        int index = -1;
        const auto& buttons = window->areaSwitcher()->buttons();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) {
                // At the first checked button index is still -1 and the expectation holds; a
                // second one finds the earlier index there and fails. The failure does not stop
                // the loop, so the last checked button is returned.
                EXPECT_EQ(index, -1) << "more than one area highlighted";
                index = i;
            }
        return index;
    }
};

TEST_F(MainWindowTest, FirstStartShowsFiveAreasWithTranscriptsChosen)
{
    // The labels are collected in button order, so the comparison checks the texts and their
    // sequence at once.
    QStringList labels;
    for (const auto* button : window->areaSwitcher()->buttons())
        labels << button->text();
    EXPECT_EQ(labels, QStringList({"Transkripte", "Projekte", "Aufgaben", "Planung", "Mitarbeiter"}));
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(window->placeholder()->title(), QStringLiteral("Aufnahme wählen"));
    EXPECT_EQ(window->placeholder()->description(), QStringLiteral("Oben eine neue Aufnahme starten oder links eine wählen."));
    EXPECT_EQ(window->minimumSize(), QSize(760, 520));
    EXPECT_EQ(sidebarHinweis(*window, QStringLiteral("meetingsLeer"))->title(), QStringLiteral("Noch keine Transkripte"));
    EXPECT_EQ(window->aufgabenFilter(), TodoFilter::zeit(TodoFilter::Art::offen));
    EXPECT_EQ(window->aufgabenListe()->ausgewaehlteId(), QStringLiteral("offen"));
    EXPECT_EQ(window->planungListe()->ausgewaehlteId(), QStringLiteral("auslastung"));
    // Clearing the choice of a fixed list comes back to its first entry.
    window->setPlanungBereich(PlanungBereich::teams);
    // clear() drops the current index along with the selection, while clearSelection() used for
    // the tasks further down drops the selection alone. Both ways of losing the choice have to
    // lead back to the first entry. The area was moved to another entry before, as the return
    // could not be seen otherwise.
    window->planungListe()->selectionModel()->clear();
    EXPECT_EQ(window->planungBereich(), PlanungBereich::auslastung);
    window->setAufgabenFilter(TodoFilter::zeit(TodoFilter::Art::heute));
    window->aufgabenListe()->selectionModel()->clearSelection();
    EXPECT_EQ(window->aufgabenFilter(), TodoFilter::zeit(TodoFilter::Art::offen));
    // The filter and the marked row are checked separately, since the filter could fall back while
    // the list stays without a mark.
    EXPECT_EQ(window->aufgabenListe()->ausgewaehlteId(), QStringLiteral("offen"));
    auto* versionsText = window->findChild<QLabel*>(QStringLiteral("versionsText"));
    EXPECT_EQ(versionsText->text(), QStringLiteral("2.1.7"));
    // The number can be selected with the mouse for a report.
    QEnterEvent zeiger(QPointF(2, 2), QPointF(2, 2), versionsText->mapToGlobal(QPointF(2, 2)));
    // The pointer is made to enter the label before text is selected, as it would with a real
    // mouse. sendEvent() delivers the event at once, so the selection on the next line already
    // meets the label after its reaction.
    QApplication::sendEvent(versionsText, &zeiger);
    // The arguments are start and length: 0 and 5 cover the five characters of "2.1.7".
    versionsText->setSelection(0, 5);
    EXPECT_EQ(versionsText->selectedText(), QStringLiteral("2.1.7"));
    EXPECT_EQ(window->findChild<QToolButton*>(QStringLiteral("updateKnopf"))->toolTip(), QStringLiteral("Nach Updates suchen"));
    // The spy has to exist before the click, since it counts just the signals sent during its
    // lifetime.
    QSignalSpy update(window.get(), &MainWindow::updateGewuenscht);
    window->findChild<QToolButton*>(QStringLiteral("updateKnopf"))->click();
    EXPECT_EQ(update.count(), 1);
}

// The AI search follows the provider as the settings window saves it,
// without the window being shown again.
TEST_F(MainWindowTest, AISearchFollowsTheProviderAsItIsSaved)
{
    QAction* kiSuche = nullptr;
    // Actions are searched through the whole window by their text, because the button in the
    // toolbar is made by the toolbar and not named here. With several matches the last one would
    // be kept.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("KI-Suche"))
            kiSuche = a;
    ASSERT_TRUE(kiSuche);
    EXPECT_FALSE(kiSuche->isEnabled());
    // Off, the button says why and looks off: its symbol stands out far less from the window.
    auto* leiste = window->findChild<QToolBar*>();
    ASSERT_TRUE(leiste);
    // The toolbar makes its own widget for an action; its palette gives the background against
    // which the symbol is judged.
    QWidget* knopf = leiste->widgetForAction(kiSuche);
    ASSERT_TRUE(knopf);
    EXPECT_EQ(knopf->toolTip(), QStringLiteral("KI-Suche — API-Key in den Einstellungen hinterlegen (optional)"));
    const QColor grund = knopf->palette().color(QPalette::Window);
    // Measures how far a symbol stands out from the window colour: for each pixel the difference
    // in grey, weighted by its opacity, summed up. An opaque pixel of grey 40 on a background of
    // grey 240 adds 200, the same pixel at half opacity about 100, a transparent one nothing.
    auto abstand = [&](QIcon::Mode modus) {
        // ARGB32 holds colour and opacity apart. In a premultiplied format the colour would
        // already be darkened by the opacity, and the weighting in the sum would then count it
        // twice.
        const QImage bild = kiSuche->icon().pixmap(QSize(18, 18), modus).toImage().convertToFormat(QImage::Format_ARGB32);
        double summe = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QRgb p = bild.pixel(x, y);
                summe += qAlpha(p) / 255.0 * std::abs(qGray(p) - qGray(grund.rgb()));
            }
        return summe;
    };
    // Makes sure the symbol draws anything at all before the two modes are compared. The disabled
    // symbol has to stay below half of the normal sum, so a slight fading is not enough.
    EXPECT_GT(abstand(QIcon::Normal), 0.0);
    EXPECT_LT(abstand(QIcon::Disabled), 0.5 * abstand(QIcon::Normal));

    // The settings section works on the same defaults object as the window. That is the one link
    // between the two here: nothing in the test tells the window about the save.
    KISection einstellungen(defaults());
    einstellungen.laden();
    test::kind<QLineEdit>(einstellungen, "basisURLFeld")->setText(QStringLiteral("https://hub.example/v1"));
    test::kind<QLineEdit>(einstellungen, "apiKeyFeld")->setText(QStringLiteral("sk-1"));
    ASSERT_TRUE(einstellungen.speichern(nullptr));
    // Checked right after saving, with no turn of the event loop in the test between, so the
    // action has to follow during the save itself.
    EXPECT_TRUE(kiSuche->isEnabled());
    EXPECT_EQ(kiSuche->toolTip(), QStringLiteral("KI-Suche (Strg+Umschalt+F)"));

    // Removing the key alone, with the address still filled in, is enough to turn the search off
    // again.
    test::kind<QLineEdit>(einstellungen, "apiKeyFeld")->clear();
    ASSERT_TRUE(einstellungen.speichern(nullptr));
    EXPECT_FALSE(kiSuche->isEnabled());
}

// Checks the stored area in two steps: first a new window for each stored text, then two windows
// at once, where a click in one has to reach the other through the shared defaults.
TEST_F(MainWindowTest, StoredAreaDecidesHighlightAndDetailAndEveryWindowFollows)
{
    // Areas with nothing chosen show the placeholder; the others their page.
    struct Case {
        QString stored;
        int button;
        QString title;
        std::optional<DetailStapel::Art> seite;
    };
    // The first two rows hold texts that name no area: the empty one and "Projects", which differs
    // from "projects" in its capital letter. Both fall back to the first button, so the comparison
    // respects case. A row has either a placeholder title or a page, never both.
    const std::vector<Case> cases{
        {"", 0, "Aufnahme wählen", {}},
        {"Projects", 0, "Aufnahme wählen", {}},
        {"projects", 1, "Projekt wählen", {}},
        {"aufgaben", 2, {}, DetailStapel::Art::aufgaben},
        {"planung", 3, {}, DetailStapel::Art::steuerung},
        {"personen", 4, "Mitarbeiter wählen", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The default is set before the window is built, because the case under test is the window
        // reading it at its start.
        defaults().setString(QStringLiteral("sidebarMode"), c.stored);
        fenster();
        EXPECT_EQ(highlighted(), c.button);
        DetailStapel* detail = window->detailStapel();
        if (c.seite) {
            // The page is asserted first, so that a missing page cannot count as equal to a
            // missing current widget.
            ASSERT_TRUE(detail->seite(*c.seite));
            EXPECT_EQ(detail->currentWidget(), detail->seite(*c.seite));
        } else {
            EXPECT_EQ(detail->currentWidget(), window->placeholder());
            EXPECT_EQ(window->placeholder()->title(), c.title);
        }
        // A window that falls back to the first area must leave the stored text as it is;
        // "Projects" is still "Projects" afterwards.
        EXPECT_EQ(defaults().stringValue(QStringLiteral("sidebarMode")), c.stored);
    }
    // A second window on the same defaults and stores, living beside the fixture's. It is a local
    // object and so goes before the fixture closes the stores it refers to.
    MainWindow other(MainWindowUmgebung{defaults(), *sessions, *projects, *personen, *sync, *controller, *benutzer, {}});
    QTest::mouseClick(window->areaSwitcher()->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(defaults().stringValue(QStringLiteral("sidebarMode")), QStringLiteral("projects"));
    EXPECT_EQ(other.currentArea(), SidebarMode::projects);
    EXPECT_EQ(other.placeholder()->title(), QStringLiteral("Projekt wählen"));
}

// The area is a user default and comes back; the chosen project is view state and does not.
TEST_F(MainWindowTest, RestartKeepsTheProjectsAreaButChoosesNoProject)
{
    const QString id = projects->create(QStringLiteral("Neubau")).id;
    QTest::mouseClick(window->areaSwitcher()->buttons()[1], Qt::LeftButton);
    window->selectProject(id);
    // The selection is proven before the restart; otherwise an empty selection afterwards would
    // show nothing.
    ASSERT_NE(window->projectDetail(), nullptr);
    ASSERT_EQ(window->projectDetail()->projectId(), id);
    schliessen();
    oeffnen();
    // The project itself must have come back from disk. This rules out that the selection is empty
    // just because its project is gone.
    ASSERT_NE(projects->project(id), nullptr);
    EXPECT_EQ(window->currentArea(), SidebarMode::projects);
    EXPECT_EQ(window->projectSelection(), std::nullopt);
    EXPECT_EQ(window->placeholder()->title(), QStringLiteral("Projekt wählen"));
}

// Walks between areas by navigation calls and checks that the selection of each area is kept apart
// from the other's, so that leaving an area and coming back shows the same record.
TEST_F(MainWindowTest, SelectionsSurviveAreaSwitchesAndNavigationSetsAreaThenSelection)
{
    const Project p = projects->create(QStringLiteral("Neubau"));
    sessions->add(meeting(QStringLiteral("20260301-100000"), 1, QStringLiteral("Kickoff")));
    window->openProject(p.id);
    EXPECT_EQ(window->currentArea(), SidebarMode::projects);
    EXPECT_EQ(window->detailStapel()->currentWidget(), window->projectDetail());
    EXPECT_EQ(window->projekteListe()->ausgewaehlteId(), p.id);
    // The search is narrowed to the chosen project while the projects area is shown. Further down
    // the same selection still exists, but in the meetings area the result is empty.
    EXPECT_EQ(window->suchProjekt(), p.id);

    window->openMeeting(QStringLiteral("20260301-100000"));
    // The meeting opens its page in the detail column, in place of the placeholder.
    const auto seiten = window->findChildren<SessionDetail*>();
    // Exactly one page may exist: the selected meeting is shown in a page held by the window, and
    // a second one would make front() ambiguous.
    ASSERT_EQ(seiten.size(), 1);
    EXPECT_EQ(seiten.front()->current().id, QStringLiteral("20260301-100000"));
    EXPECT_TRUE(seiten.front()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->placeholder()->isVisibleTo(window.get()));
    EXPECT_EQ(window->suchProjekt(), std::nullopt); // a project chosen elsewhere does not narrow the search
    // Coming back by area alone, without choosing the project again, has to bring its page back
    // with the same id.
    window->showArea(SidebarMode::projects);
    const auto projektSeiten = window->findChildren<ProjectDetail*>();
    ASSERT_EQ(projektSeiten.size(), 1);
    EXPECT_EQ(projektSeiten.front()->projectId(), p.id);
    EXPECT_EQ(projektSeiten.front()->findChild<QLineEdit*>(QStringLiteral("projektName"))->text(), QStringLiteral("Neubau"));
    EXPECT_TRUE(projektSeiten.front()->isVisibleTo(window.get()));

    // An id without a project does not keep the earlier page; the area shows its placeholder as if
    // nothing were chosen.
    window->openProject(QStringLiteral("gibt-es-nicht"));
    EXPECT_EQ(window->placeholder()->title(), QStringLiteral("Projekt wählen"));

    // A recording started anywhere brings its meeting to the front; the project selection stays.
    window->showArea(SidebarMode::projects);
    window->selectProject(p.id);
    // The signal is sent by hand in place of a real recording, so no audio is needed. The window
    // reacts to the signal alone: it changes the area and selects the named meeting.
    Q_EMIT controller->activeSessionIdChanged(QStringLiteral("20260301-100000"));
    EXPECT_EQ(window->currentArea(), SidebarMode::meetings);
    EXPECT_EQ(window->selection(), QStringLiteral("20260301-100000"));
    EXPECT_EQ(window->projectSelection(), p.id);
}

// Follows the lazy making of sidebar pages by counting the lists in the window: one at the start,
// still one after a selection, two after the first visit and after the second.
TEST_F(MainWindowTest, AnAreaIsMadeOnItsFirstVisitWithTheSelectionMadeBefore)
{
    const Project p = projects->create(QStringLiteral("Neubau"));
    projects->create(QStringLiteral("Altbau"));
    // Only the shown area has its sidebar page at the start.
    EXPECT_EQ(window->findChildren<SidebarListe*>().size(), 1);
    // The hints of the other areas are looked up the same way and have to be null, so a missing
    // page is told apart from a hidden one.
    EXPECT_NE(sidebarHinweis(*window, QStringLiteral("meetingsLeer")), nullptr);
    for (const char* name : {"projekteLeer", "projekteLaden", "personenLeer"})
        EXPECT_EQ(sidebarHinweis(*window, QString::fromLatin1(name)), nullptr) << name;

    window->selectProject(p.id);
    // The selection is kept without a list to show it. The page made by the click below has to
    // pick it up.
    EXPECT_EQ(window->findChildren<SidebarListe*>().size(), 1) << "a selection alone makes no page";
    QTest::mouseClick(window->areaSwitcher()->buttons()[1], Qt::LeftButton);
    SidebarListe* liste = nullptr;
    // The new list is found by its accessible name and not through the window's accessor, so the
    // search itself cannot cause the page to be made.
    for (SidebarListe* l : window->findChildren<SidebarListe*>())
        if (l->accessibleName() == QStringLiteral("Projekte"))
            liste = l;
    ASSERT_NE(liste, nullptr);
    EXPECT_TRUE(liste->isVisibleTo(window.get()));
    EXPECT_FALSE(sidebarHinweis(*window, QStringLiteral("projekteLeer"))->isVisibleTo(window.get()));
    EXPECT_EQ(liste->ausgewaehlteId(), p.id);
    EXPECT_EQ(window->projectDetail()->projectId(), p.id);
    // The keys of the new list act on the chosen row.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    // The answer has to be prepared before the key press, as the question is asked and answered
    // while the key is handled.
    QTest::keyClick(liste, Qt::Key_Delete);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    // The name stands between U+2068 and U+2069, the Unicode marks that isolate a piece of text,
    // so a name written from right to left cannot reorder the sentence around it. The expected
    // text has to contain these invisible marks.
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.startsWith(QStringLiteral("„\u2068Neubau\u2069“")));
    // A second visit reuses the page.
    window->showArea(SidebarMode::meetings);
    window->showArea(SidebarMode::projects);
    // Two lists are the meetings page from the start and the projects page from the first visit; a
    // third would mean that the second visit built one anew.
    EXPECT_EQ(window->findChildren<SidebarListe*>().size(), 2);
}

TEST_F(MainWindowTest, ProjectPageCarriesTheFeedWhoseMeetingRowsOpenTheMeeting)
{
    const Project p = projects->create(QStringLiteral("Neubau"));
    // The meeting is linked to the project by its last argument; without the link the project's
    // feed would have no row to click.
    sessions->add(meeting(QStringLiteral("20260301-100000"), 1, QStringLiteral("Kickoff"), p.id));
    window->openProject(p.id);
    const auto feeds = window->findChildren<KIFeedPanel*>();
    ASSERT_EQ(feeds.size(), 1);
    EXPECT_EQ(feeds.front()->projectId(), p.id);
    EXPECT_TRUE(feeds.front()->isVisibleTo(window.get()));
    const auto karten = feeds.front()->kartenViews();
    // One meeting gives one card with one row. These are assertions, because the next step takes
    // front() of both and an empty list has no first element.
    ASSERT_EQ(karten.size(), 1u);
    ASSERT_EQ(karten.front()->zeilen().size(), 1u);
    QTest::mouseClick(karten.front()->zeilen().front(), Qt::LeftButton);
    // Gives work that the click left in the event queue a chance to run before the area and
    // selection are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->currentArea(), SidebarMode::meetings);
    EXPECT_EQ(window->selection(), QStringLiteral("20260301-100000"));
}

// Takes the meetings list through folding, searching and sorting in one go. The steps build on
// each other: the section folded at the start has to be still stored as folded when the search
// ends.
TEST_F(MainWindowTest, MeetingsSearchNarrowsOpensSectionsAndNamesAMissingHit)
{
    const Project p = projects->create(QStringLiteral("Neubau"));
    sessions->add(meeting(QStringLiteral("20260301-100000"), 1, QStringLiteral("Kickoff"), p.id));
    Session budget = meeting(QStringLiteral("20260302-100000"), 2, QStringLiteral("Jour fixe"));
    // The word stands in the notes and not in the title, so the hit below shows that the search
    // reads notes as well. It is typed in capitals there, which must make no difference.
    budget.notes = QStringLiteral("budget besprochen");
    sessions->add(budget);
    window->show();
    // Clicks are aimed at row rectangles, which need a laid out and shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    SidebarListe* liste = window->meetingsListe();

    // Collapsing the project's section stores its id; the count stays on the header.
    const QModelIndex kopf = window->meetingsModell()->gruppenIndex(p.id);
    // The click goes to the viewport, because the rectangles of the rows are given in its
    // coordinates and it is the widget that receives the mouse events.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(kopf).center());
    // The stored text is the id of the folded section, and empty when none is folded; the keyboard
    // loop below checks it both ways.
    EXPECT_EQ(defaults().stringValue(QStringLiteral("collapsedSessionGroups")), p.id);
    EXPECT_FALSE(liste->isExpanded(window->meetingsModell()->gruppenIndex(p.id)));

    // On the header the keyboard is on, the arrows, Space and Return fold it as the click does.
    liste->setFocus();
    liste->setCurrentIndex(kopf);
    // The section starts folded. Right opens and Left folds it, then Space, Return and Enter each
    // turn the state around: open, folded, open. The order matters, since each row expects the
    // state left by the one before.
    for (const auto& [taste, offen] : {std::pair{Qt::Key_Right, true}, {Qt::Key_Left, false}, {Qt::Key_Space, true},
                                        {Qt::Key_Return, false}, {Qt::Key_Enter, true}}) {
        QTest::keyClick(liste, taste);
        EXPECT_EQ(liste->isExpanded(window->meetingsModell()->gruppenIndex(p.id)), offen) << QKeySequence(taste).toString().toStdString();
        EXPECT_EQ(defaults().stringValue(QStringLiteral("collapsedSessionGroups")), offen ? QString() : p.id);
    }
    // Enter left the section open, so it is folded again here. The search below needs a folded
    // section to show that it opens one by itself.
    QTest::keyClick(liste, Qt::Key_Left);
    ASSERT_EQ(defaults().stringValue(QStringLiteral("collapsedSessionGroups")), p.id);

    QTest::keyClicks(window->suchfeld(), QStringLiteral("BUDGET"));
    // The lines read section, colon, meeting ids. "ohne" is the section for meetings without a
    // project, and the project's section drops out as it has no hit.
    EXPECT_EQ(gezeigt(*window->meetingsModell()), QStringList{"ohne:20260302-100000"});
    window->suchfeld()->setText(QStringLiteral("kick"));
    EXPECT_EQ(gezeigt(*window->meetingsModell()), QStringList{p.id + ":20260301-100000"});
    EXPECT_TRUE(liste->isExpanded(window->meetingsModell()->gruppenIndex(p.id))) << "a search opens every section";
    // While a search is on, a click on the header must not reach the stored folding, or ending the
    // search would leave the sections other than the user had them.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualRect(window->meetingsModell()->gruppenIndex(p.id)).center());
    EXPECT_EQ(defaults().stringValue(QStringLiteral("collapsedSessionGroups")), p.id) << "no toggling while searching";

    // With no hit the list gives way to a hint whose heading repeats the search text, set between
    // isolating marks like other names.
    window->suchfeld()->setText(QStringLiteral("nichts"));
    EXPECT_EQ(sidebarHinweis(*window, QStringLiteral("meetingsLeer"))->title(), QStringLiteral("Keine Ergebnisse für „\u2068nichts\u2069“"));
    EXPECT_TRUE(sidebarHinweis(*window, QStringLiteral("meetingsLeer"))->isVisible());
    // The heading fits the sidebar, also for a long search and one long word.
    for (const QString& suche : {QStringLiteral("Baustellenbegehung Nord"), QStringLiteral("Baustellenbegehungsprotokollentwurf")}) {
        window->suchfeld()->setText(suche);
        // The heading gets its new width and line breaks when the layout runs, which happens in
        // the event loop. The helper gives the text that is cut off, so an empty result means that
        // it shows in full.
        QCoreApplication::processEvents();
        EXPECT_EQ(test::abgeschnitten(*sidebarHinweis(*window, QStringLiteral("meetingsLeer"))->titleLabel()), QString());
    }
    // Three blanks count as no search, so the list comes back and with it the stored folding from
    // before.
    window->suchfeld()->setText(QStringLiteral("   "));
    EXPECT_TRUE(liste->isVisible());
    EXPECT_FALSE(liste->isExpanded(window->meetingsModell()->gruppenIndex(p.id))) << "blanks are no search";

    // The sort menu writes the default; an unknown stored text checks nothing.
    window->findChild<QToolButton*>(QStringLiteral("sortierKnopf"))->menu()->actions()[1]->trigger();
    // The second entry of the sort menu stands for the oldest first order; its position in the
    // menu is what this test relies on.
    EXPECT_EQ(defaults().stringValue(QStringLiteral("sessionSort")), QStringLiteral("dateAsc"));
    // "DateDesc" differs from a known value in its first letter only in case, and is treated as
    // unknown.
    defaults().setString(QStringLiteral("sessionSort"), QStringLiteral("DateDesc"));
    // The menu is not opened here, so its signal is sent by hand to have the check marks brought
    // up to date with the default.
    Q_EMIT window->findChild<QToolButton*>(QStringLiteral("sortierKnopf"))->menu()->aboutToShow();
    for (QAction* a : window->findChild<QToolButton*>(QStringLiteral("sortierKnopf"))->menu()->actions())
        EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
}

// Checks two things about width: that the meeting page never needs sideways scrolling at two
// window sizes, and that a long title leaves the sidebar as wide as it was.
TEST_F(MainWindowTest, MeetingPageFitsANarrowWindowAndALongTitleKeepsTheSidebar)
{
    const Project p = projects->create(QStringLiteral("Cloud-Migration Rechenzentrum"));
    Session jourFixe = meeting(QStringLiteral("20260301-100000"), 1, QStringLiteral("Jour fixe"), p.id);
    // The meeting is given an analysis with one task, so that the measured page holds its results
    // and not just an empty start state.
    jourFixe.status = SessionStatus::analyzed;
    jourFixe.analysis = Analysis{};
    jourFixe.analysis->todos = {Todo{.id = QUuid::createUuid(), .aufgabe = QStringLiteral("Angebot einholen")}};
    sessions->add(jourFixe);
    const Session lang = meeting(QStringLiteral("20260302-100000"), 2,
                                 QStringLiteral("Abstimmung Fassadenplanung Bauabschnitt Nord mit Tragwerksplanung, "
                                                "Haustechnik und Bauherrenvertretung — Termin 14 mit allen Gewerken"));
    sessions->add(lang);
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* splitter = window->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);

    window->selectMeeting(jourFixe.id);
    // The page is laid out in the event loop, so geometry read before this would be stale. The
    // same holds after each resize below.
    QCoreApplication::processEvents();
    auto* seite = window->findChild<SessionDetail*>();
    ASSERT_NE(seite, nullptr);
    auto* scroll = seite->findChild<QScrollArea*>();
    // At 1024 px and at the window's minimum width with the sidebar as it comes.
    for (const QSize groesse : {QSize(1024, 700), window->minimumSize()}) {
        window->resize(groesse);
        QCoreApplication::processEvents();
        const std::string fall = std::to_string(window->width()) + " px";
        // A scroll bar with a maximum of 0 has nowhere to go, which means that the content is no
        // wider than the view.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways at " << fall;
        for (const char* name :
             {"aktionenKnopf", "projektKnopf", "exportKnopf", "uebernahmeKnopf", "freieKnopf", "analyzeTile"}) {
            auto* w = seite->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            // Sideways within the column; the page scrolls down to what lies below.
            const QRect ort(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            // The button's corner is translated into the viewport, since its own position is
            // relative to its parent. A negative left edge would be cut off on the left.
            EXPECT_GE(ort.left(), 0) << name << " at " << fall;
            // QRect::right() is the last column inside the rectangle, left + width - 1. In a view
            // 600 px wide the columns run from 0 to 599, so 599 is the largest value allowed.
            EXPECT_LE(ort.right(), scroll->viewport()->width() - 1) << name << " at " << fall;
        }
    }
    // Back to the first size before the sidebar is measured. The splitter shares out the window's
    // width, so sizes taken at two window widths could not be compared.
    window->resize(1024, 700);
    QCoreApplication::processEvents();
    const int seitenleiste = splitter->sizes().value(0);

    window->selectMeeting(lang.id);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes().value(0), seitenleiste) << "a long title squeezes the sidebar";
}

// Goes through the row menu of one meeting: assign, rename, show the folder, delete. The store is
// checked after each step, and the file at the end by loading it into a second store.
TEST_F(MainWindowTest, MeetingRowActionsChangeTheStoreAndTheSavedFile)
{
    const Project p = projects->create(QStringLiteral("Neubau"));
    sessions->add(meeting(QStringLiteral("20260301-100000"), 1, QStringLiteral("Kickoff")));
    const QString id = QStringLiteral("20260301-100000");

    QMenu* menu = window->meetingMenu(id);
    EXPECT_EQ(eintraege(menu), (QStringList{"eye Öffnen", "pencil Umbenennen", "folder.badge.plus Projekt zuordnen",
                                            "> checkmark Kein Projekt", "> —", "> folder Neubau",
                                            "folder Im Dateimanager zeigen", "—", "trash Löschen"}));
    // The counter is read before an action and compared afterwards. One step more means that the
    // change was counted once; the same value means that nothing was changed.
    const qint64 vorher = sessions->changeCounter();
    // "Neubau" lies in the submenu for assigning; the lookup goes down into submenus, so the
    // parent entry need not be named.
    aktion(menu, QStringLiteral("Neubau"))->trigger();
    EXPECT_EQ(sessions->session(id)->projectId, p.id);
    EXPECT_EQ(sessions->changeCounter(), vorher + 1);
    EXPECT_EQ(gezeigt(*window->meetingsModell()), QStringList{p.id + ":" + id});

    // Blanks and tabs around the typed title are cut off, so "Abnahme" is stored.
    TextAbfrage::setNaechsteAntwort(QStringLiteral("  Abnahme \t"));
    // The menu is asked for again instead of using the first one, because the meeting has changed
    // since that one was built.
    aktion(window->meetingMenu(id), QStringLiteral("Umbenennen"))->trigger();
    EXPECT_EQ(TextAbfrage::letzteFrage()->text, QStringLiteral("Kickoff"));
    EXPECT_EQ(sessions->session(id)->title, QStringLiteral("Abnahme"));
    // A title of blanks alone is not stored as empty: the meeting goes back to its default title,
    // which is "Aufnahme " followed by its id.
    TextAbfrage::setNaechsteAntwort(QStringLiteral("   "));
    window->umbenennen(id);
    EXPECT_EQ(sessions->session(id)->title, QStringLiteral("Aufnahme ") + id);
    EXPECT_TRUE(sessions->session(id)->hasDefaultTitle());
    const qint64 ohneAbbruch = sessions->changeCounter();
    // An empty optional plays the cancelled prompt, which has to be told apart from a confirmed
    // empty text as above.
    TextAbfrage::setNaechsteAntwort(std::nullopt);
    window->umbenennen(id);
    EXPECT_EQ(sessions->changeCounter(), ohneAbbruch) << "cancel counts nothing";
    // The window does not open the folder itself here; it sends a signal with the folder's address
    // and a function to report a failure with.
    QSignalSpy zeigen(window.get(), &MainWindow::ordnerZeigen);
    aktion(window->meetingMenu(id), QStringLiteral("Im Dateimanager zeigen"))->trigger();
    ASSERT_EQ(zeigen.count(), 1);
    EXPECT_EQ(zeigen.at(0).at(0).toUrl().toLocalFile(), dataDir() + QStringLiteral("/recordings/") + id);
    // A folder the file manager did not show is named on the meeting's page, which opens for it.
    const auto melden = zeigen.at(0).at(1).value<FehlerZeile::Melder>();
    // The function came through the signal as a variant; if its type did not fit, value() would
    // give an empty one, and calling that is not allowed.
    ASSERT_TRUE(melden);
    // Leaves the meetings area on purpose, so that the report has to bring the meeting back to the
    // front by itself.
    window->showArea(SidebarMode::projects);
    melden(QStringLiteral("Kein Dateimanager konnte „x“ zeigen."));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->selection(), id);
    auto* seite = window->findChild<SessionDetail*>();
    ASSERT_TRUE(seite);
    auto* fehler = seite->findChild<QLabel*>(QStringLiteral("fehlerZeile"));
    ASSERT_TRUE(fehler);
    // Asked relative to the page, because the window is never shown in this test and isVisible()
    // would be false for any part of it.
    EXPECT_TRUE(fehler->isVisibleTo(seite));
    EXPECT_EQ(fehler->text(), QStringLiteral("Kein Dateimanager konnte „x“ zeigen."));

    // The Delete key asks first; cancelling keeps the meeting.
    window->selectMeeting(id);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    QTest::keyClick(window->meetingsListe(), Qt::Key_Delete);
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, QStringLiteral("Aufnahme löschen?"));
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              QStringLiteral("„\u2068Aufnahme ") + id + QStringLiteral("\u2069“ wird dauerhaft gelöscht – inkl. Audio und Transkript."));
    // After the cancelled question the meeting must still exist, as the second key press needs it
    // for the confirmed deletion.
    ASSERT_NE(sessions->session(id), nullptr);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    QTest::keyClick(window->meetingsListe(), Qt::Key_Delete);
    EXPECT_EQ(sessions->session(id), nullptr);
    EXPECT_EQ(window->selection(), std::nullopt);
    // Writes pending changes to disk now. Without it the second store could still read the file
    // from before the deletion.
    sessions->flush();
    SessionStore gelesen;
    EXPECT_TRUE(gelesen.sessions().empty());
}

// A meeting without a title of its own reads in the interface language in
// its row and its dialogs; the stored title stays German.
TEST_F(MainWindowTest, TheDefaultTitleReadsEnglishInTheRowAndDialogsAndStaysStoredGerman)
{
    const QString id = QStringLiteral("20260301-100000");
    sessions->add(meeting(id, 1, QStringLiteral("Aufnahme ") + id));
    // Switches the interface to English for as long as the object lives. It is made after the
    // meeting was added, so the stored title is the German one.
    const test::Englisch englisch;
    const QString englischerTitel = QStringLiteral("Recording ") + id;
    EXPECT_EQ(window->meetingsModell()->indexFuer(id).data().toString(), englischerTitel);

    // Confirming the default title just as it is shown must not turn it into a title of its own:
    // the store keeps the German text and counts no change.
    const qint64 vorher = sessions->changeCounter();
    TextAbfrage::setNaechsteAntwort(englischerTitel); // confirmed as shown
    window->umbenennen(id);
    ASSERT_TRUE(TextAbfrage::letzteFrage());
    EXPECT_EQ(TextAbfrage::letzteFrage()->text, englischerTitel);
    EXPECT_EQ(sessions->session(id)->title, QStringLiteral("Aufnahme ") + id);
    EXPECT_EQ(sessions->changeCounter(), vorher);

    // The deletion question uses the shown English title too, here with English quotation marks
    // around the isolated name.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    window->selectMeeting(id);
    QTest::keyClick(window->meetingsListe(), Qt::Key_Delete);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              QStringLiteral("“⁨") + englischerTitel + QStringLiteral("⁩” is deleted for good – including audio and transcript."));

    // A title that is really different is stored as typed and from then on reads the same in
    // either language.
    TextAbfrage::setNaechsteAntwort(QStringLiteral("Site walk"));
    window->umbenennen(id);
    EXPECT_EQ(sessions->session(id)->title, QStringLiteral("Site walk"));
    EXPECT_EQ(window->meetingsModell()->indexFuer(id).data().toString(), QStringLiteral("Site walk"));
}

// Follows a project's name corrections into a meeting that is assigned to it, and checks where
// they do not apply: in the notes, and on moving to a project without any.
TEST_F(MainWindowTest, AssigningFromTheRowMenuAppliesTheProjectsNameCorrections)
{
    // Project ids are creation seconds: two projects need two different ones.
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    Project p = projects->create(QStringLiteral("Neubau"));
    // The longer phrase stands before its part. "Efa Rot" becomes "Eva Roth" as a whole, while a
    // "Rot" on its own is left to the second entry.
    p.korrekturen = {{.id = QUuid::createUuid(), .falsch = QStringLiteral("Efa Rot"), .richtig = QStringLiteral("Eva Roth"), .personId = {}},
                     {.id = QUuid::createUuid(), .falsch = QStringLiteral("Rot"), .richtig = QStringLiteral("Roth"), .personId = {}}};
    projects->update(p);
    // One minute later by the fixed clock, so the second project gets an id different from the
    // first.
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 1)));
    const Project leer = projects->create(QStringLiteral("Altbau"));
    const QString id = QStringLiteral("20260301-100000");
    Session s = meeting(id, 1, QStringLiteral("Kickoff mit Efa Rot"));
    // Holds three cases in one sentence: "Rot" as a word becomes "Roth", "Rotwein" stays because
    // just a part of the word matches, and "efa rot" is found despite its small letters. The
    // result is "Roth: Rotwein? Eva Roth kommt."
    s.segments = {{.start = 0, .end = 2, .text = QStringLiteral("Rot: Rotwein? efa rot kommt.")}};
    s.notes = QStringLiteral("Efa Rot");
    sessions->add(s);

    const qint64 vorher = sessions->changeCounter();
    aktion(window->meetingMenu(id), QStringLiteral("Neubau"))->trigger();
    EXPECT_EQ(sessions->changeCounter(), vorher + 1) << "link and names in one save";
    sessions->flush();
    // Read from disk into a separate store, so the link and the corrected names are proven to be
    // in the file and not just in memory.
    const SessionStore gelesen;
    const Session* g = gelesen.session(id);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->projectId, p.id);
    EXPECT_EQ(g->title, QStringLiteral("Kickoff mit Eva Roth"));
    EXPECT_EQ(g->segments.front().text, QStringLiteral("Roth: Rotwein? Eva Roth kommt."));
    EXPECT_EQ(g->notes, QStringLiteral("Efa Rot")) << "notes are the user's own words";
    // The changed meeting is marked as still to be synced.
    EXPECT_TRUE(g->syncDirty);

    // Moving on to a project without corrections or to none keeps the corrected names.
    Session zurueck = *sessions->session(id);
    // An uncorrected name is put back into the title on purpose. If moving to the other project
    // ran the first project's corrections once more, it would change to "Eva Roth" and show it.
    zurueck.title = QStringLiteral("Efa Rot");
    sessions->update(zurueck);
    aktion(window->meetingMenu(id), QStringLiteral("Altbau"))->trigger();
    EXPECT_EQ(sessions->session(id)->projectId, leer.id);
    EXPECT_EQ(sessions->session(id)->title, QStringLiteral("Efa Rot"));
    // Taking the project away clears the link but not the text that was corrected for it.
    aktion(window->meetingMenu(id), QStringLiteral("Kein Projekt"))->trigger();
    EXPECT_EQ(sessions->session(id)->projectId, std::nullopt);
    EXPECT_EQ(sessions->session(id)->segments.front().text, QStringLiteral("Roth: Rotwein? Eva Roth kommt."));
}

// Takes one project from its creation to its deletion and watches the list, the menu and the
// linked meetings on the way.
TEST_F(MainWindowTest, ProjectActionsCreateRegroupRenameAndDelete)
{
    window->showArea(SidebarMode::projects);
    EXPECT_EQ(sidebarHinweis(*window, QStringLiteral("projekteLeer"))->title(), QStringLiteral("Keine Projekte"));
    EXPECT_TRUE(sidebarHinweis(*window, QStringLiteral("projekteLeer"))->isVisibleTo(window.get()));
    // Blanks alone give a new project the name "Neues Projekt"; renaming to blanks further down
    // gives "Projekt" instead. The two cases have different substitutes.
    TextAbfrage::setNaechsteAntwort(QStringLiteral("  \t "));
    window->findChild<QToolButton*>(QStringLiteral("neuesProjektKnopf"))->click();
    ASSERT_EQ(projects->projects().size(), 1u);
    const QString id = projects->projects()[0].id;
    EXPECT_EQ(projects->projects()[0].name, QStringLiteral("Neues Projekt"));
    EXPECT_EQ(window->projectSelection(), id);
    // A project without a group is listed in the section "pg-ohne"; after the change below the
    // section's id is made of "pg-" and the group's name.
    EXPECT_EQ(gezeigt(*window->projekteModell()), QStringList{"pg-ohne:" + id});

    EXPECT_EQ(eintraege(window->projektMenu(id)),
              (QStringList{"pencil Umbenennen", " Gruppe", "> folder.badge.plus Neue Gruppe …", "—", "trash Löschen"}));
    TextAbfrage::setNaechsteAntwort(QStringLiteral(" Arbeit "));
    aktion(window->projektMenu(id), QStringLiteral("Neue Gruppe …"))->trigger();
    EXPECT_EQ(projects->project(id)->gruppe, QStringLiteral("Arbeit"));
    // Once the project has a group, the submenu gains the group itself with a check mark and an
    // entry for leaving it; before, it offered just the new group.
    EXPECT_EQ(eintraege(window->projektMenu(id)),
              (QStringList{"pencil Umbenennen", " Gruppe", "> checkmark Arbeit", "> —",
                           "> folder.badge.plus Neue Gruppe …", "> xmark Aus Gruppe entfernen", "—", "trash Löschen"}));
    EXPECT_EQ(gezeigt(*window->projekteModell()), QStringList{"pg-Arbeit:" + id});

    TextAbfrage::setNaechsteAntwort(QStringLiteral("   "));
    const qint64 vorher = projects->changeCounter();
    aktion(window->projektMenu(id), QStringLiteral("Umbenennen"))->trigger();
    EXPECT_EQ(projects->project(id)->name, QStringLiteral("Projekt"));
    // The rename counts as one change, although the name was filled in by the program and not by
    // the user.
    EXPECT_EQ(projects->changeCounter(), vorher + 1);

    for (const char* m : {"20260301-100000", "20260302-100000", "20260303-100000"})
        sessions->add(meeting(QString::fromLatin1(m), 1, QStringLiteral("x"), id));
    EXPECT_EQ(window->projekteModell()->indexFuer(id).data(SidebarModel::UntertitelRolle).toString(),
              QStringLiteral("3 Transkripte"));
    // Read after the three meetings were added, so that the difference further down holds just
    // what the deletion caused.
    const qint64 sessionsVorher = sessions->changeCounter();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    aktion(window->projektMenu(id), QStringLiteral("Löschen"))->trigger();
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.startsWith(QStringLiteral("„\u2068Projekt\u2069“ wird gelöscht.")));
    EXPECT_TRUE(projects->projects().empty());
    EXPECT_EQ(window->projectSelection(), std::nullopt);
    projects->flush(); // the meetings let go once the project's removal is written
    // Three meetings were linked and each lets go of the project as one change, hence three more
    // on the counter. They are kept, and move to the section without a project.
    EXPECT_EQ(sessions->changeCounter(), sessionsVorher + 3);
    EXPECT_EQ(gezeigt(*window->meetingsModell()),
              QStringList{"ohne:20260303-100000,20260302-100000,20260301-100000"});
    EXPECT_EQ(sidebarHinweis(*window, QStringLiteral("projekteLeer"))->isVisibleTo(window.get()), true);
}

// The user's choice of a row, as a click makes it.
void klicken(SidebarListe* liste, const QString& id)
{
    // Making a row current also selects it in the view and needs no shown window. The index is
    // looked up anew at each call, since rows move between calls.
    liste->setCurrentIndex(liste->sidebarModell()->indexFuer(id));
}

// Moves the chosen record between sections, moves its neighbours and rebuilds the list, for
// projects, meetings and people in turn. The choice has to stay with the record's id, and the list
// must not report a new choice while this happens.
TEST_F(MainWindowTest, ChoiceFollowsTheRecordWhenItsRowMovesInEverySidebar)
{
    window->showArea(SidebarMode::projects);
    const Project a = projects->create(QStringLiteral("A"));
    const Project b = projects->create(QStringLiteral("B"));
    const Project c = projects->create(QStringLiteral("C"));
    for (const Project* p : {&a, &b, &c})
        window->setGruppe(p->id, QStringLiteral("Kunden"));
    SidebarListe* liste = window->projekteListe();
    klicken(liste, b.id);
    ASSERT_EQ(window->projectSelection(), b.id);
    // Made after the first choice, so its count starts at 0 and any later signal is one the user
    // did not cause.
    QSignalSpy gewaehlt(liste, &SidebarListe::gewaehlt);
    // Checked after each move: the marked row, the window's selection and the open page have to
    // name the same project. The trace text tells which move broke it.
    const auto bleibtBeiB = [&](const char* schritt) {
        SCOPED_TRACE(schritt);
        EXPECT_EQ(liste->ausgewaehlteId(), b.id);
        EXPECT_EQ(window->projectSelection(), b.id);
        EXPECT_EQ(window->projectDetail()->projectId(), b.id);
        EXPECT_EQ(gewaehlt.count(), 0) << "no project opened by itself";
    };
    // B is the middle one of three, so a choice that stuck to the row instead of the record would
    // slip to a neighbour.
    TextAbfrage::setNaechsteAntwort(QStringLiteral("Intern"));
    aktion(window->projektMenu(b.id), QStringLiteral("Neue Gruppe …"))->trigger();
    EXPECT_EQ(gezeigt(*window->projekteModell()),
              (QStringList{"pg-Intern:" + b.id, "pg-Kunden:" + c.id + "," + a.id}));
    bleibtBeiB("into a new group");
    // The group "Intern" loses its one project here and its section goes with it, so the chosen
    // row moves while the section around it disappears.
    window->setGruppe(b.id, QStringLiteral("Kunden"));
    bleibtBeiB("back, its group gone");
    window->setGruppe(a.id, QStringLiteral("Alt"));
    window->setGruppe(c.id, QString());
    bleibtBeiB("the neighbours leave");
    // The Delete key asks about the chosen project, not the row's old neighbour.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    QTest::keyClick(liste, Qt::Key_Delete);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_TRUE(ModalQuestion::lastQuestion()->text.startsWith(QStringLiteral("„\u2068B\u2069“"))) << ModalQuestion::lastQuestion()->text.toStdString();

    window->showArea(SidebarMode::meetings);
    for (const char* id : {"20260301-100000", "20260302-100000", "20260303-100000"})
        sessions->add(meeting(QString::fromLatin1(id), 1, QString::fromLatin1(id)));
    // Again the middle of three, for the same reason as with the projects.
    const QString mitte = QStringLiteral("20260302-100000");
    klicken(window->meetingsListe(), mitte);
    QSignalSpy meetingGewaehlt(window->meetingsListe(), &SidebarListe::gewaehlt);
    window->assign(mitte, b.id);
    // A change of the sort order is harder on the selection than a single move, because the old
    // rows no longer exist afterwards.
    window->findChild<QToolButton*>(QStringLiteral("sortierKnopf"))->menu()->actions()[2]->trigger(); // by title: the list is built afresh
    EXPECT_EQ(window->meetingsListe()->ausgewaehlteId(), mitte);
    EXPECT_EQ(window->selection(), mitte);
    EXPECT_EQ(meetingGewaehlt.count(), 0);

    window->showArea(SidebarMode::personen);
    const Team team = personen->addTeam(QStringLiteral("Bau"));
    for (const char* name : {"Ada", "Bert", "Cleo"}) {
        TextAbfrage::setNaechsteAntwort(QString::fromLatin1(name));
        window->neuePerson();
    }
    // People are listed by the store in the order they were added, so index 1 is "Bert".
    const QUuid bert = personen->personen()[1].id;
    klicken(window->personenListe(), PersonStore::idText(bert));
    QSignalSpy personGewaehlt(window->personenListe(), &SidebarListe::gewaehlt);
    window->setTeam(bert, team.id);
    EXPECT_EQ(window->personenListe()->ausgewaehlteId(), PersonStore::idText(bert));
    EXPECT_EQ(window->personSelection(), bert);
    EXPECT_EQ(personGewaehlt.count(), 0);
}

// What a menu entry or button shows: Qt's own reading of mnemonics.
QString sichtbar(const QString& text)
{
    // iconText() is derived from the text when it was not set itself, and drops mnemonic signs on
    // the way. "A && B" reads as "A & B", whereas "A & B" would lose its sign and read as "A  B".
    QAction gelesen;
    gelesen.setText(text);
    return gelesen.iconText();
}

// Every entry of a menu and its submenus as shown.
QStringList sichtbar(const QMenu* menu)
{
    // Flat and without marks for the depth, as its users just ask whether a name occurs somewhere
    // in it. A divider adds an empty text, which does not disturb that.
    QStringList out;
    for (QAction* a : menu->actions()) {
        out << sichtbar(a->text());
        if (a->menu())
            out << sichtbar(a->menu());
    }
    return out;
}

// One name with an ampersand is given to a project, a group and a team, and then looked for in the
// places where it is shown. A name passed on without doubling the sign would lose it there.
TEST_F(MainWindowTest, NamesWithAnAmpersandShowItInMenusAndButtons)
{
    const QString name = QStringLiteral("A & B");
    const Project p = projects->create(name);
    window->setGruppe(p.id, name);
    const Team team = personen->addTeam(name);
    // The prepared answer is used up by the next call. The prompts later in this test have none
    // and therefore open as real dialogs.
    TextAbfrage::setNaechsteAntwort(QStringLiteral("Ada"));
    window->neuePerson();
    const QUuid ada = personen->personen()[0].id;
    const QString id = QStringLiteral("20260301-100000");
    sessions->add(meeting(id, 1, QStringLiteral("Kickoff"), p.id));

    EXPECT_TRUE(sichtbar(window->meetingMenu(id)).contains(name)) << "the project to assign";
    EXPECT_TRUE(sichtbar(window->projektMenu(p.id)).contains(name)) << "the group";
    EXPECT_TRUE(sichtbar(window->personMenu(ada)).contains(name)) << "the team";

    // The meeting page's project button and menu; the button shows what its room allows.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->openMeeting(id);
    QCoreApplication::processEvents();
    auto* seite = window->findChild<SessionDetail*>();
    ASSERT_NE(seite, nullptr);
    auto* projektKnopf = seite->findChild<QToolButton*>(QStringLiteral("projektKnopf"));
    auto* projektMenu = seite->findChild<QMenu*>(QStringLiteral("projektMenu"));
    ASSERT_TRUE(projektKnopf && projektMenu);
    EXPECT_EQ(sichtbar(projektKnopf->text()), name);
    // The menu is not opened, so the signal that comes before opening is sent by hand before its
    // entries are read.
    Q_EMIT projektMenu->aboutToShow();
    EXPECT_TRUE(sichtbar(projektMenu).contains(name));

    // Its prompt for a new project confirms with "Anlegen & zuordnen", its "&" shown.
    QStringList knoepfe;
    // The prompt runs an event loop of its own and does not return until it is closed, so the
    // check has to be queued beforehand. The timer fires inside that loop, when the dialog is the
    // active modal widget.
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed assertion in here leaves just the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            knoepfe << sichtbar(b->text());
        // Closes the prompt without creating anything; without this the call that opened it would
        // not come back.
        dialog->reject();
    });
    // The list is kept in a variable, because begin and end for the search have to come from the
    // same list that outlives it.
    const QList<QAction*> eintraege = projektMenu->actions();
    // Compares the text of each action through the projection &QAction::text. The result is
    // checked against the end before it is dereferenced.
    const auto neuesProjekt = std::ranges::find(eintraege, QStringLiteral("Neues Projekt …"), &QAction::text);
    ASSERT_NE(neuesProjekt, eintraege.end());
    (*neuesProjekt)->trigger();
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("Anlegen & zuordnen"))) << knoepfe.join(u" | ").toStdString();

    // The prompt for a new group confirms the same way.
    QString knopf;
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Takes the default button, the one that confirms on Return, and keeps its raw text. The
        // reading of mnemonics is applied after the dialog is gone.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault())
                knopf = b->text();
        dialog->reject();
    });
    // Comes back once the queued lambda has rejected the dialog, so the button's text is filled in
    // by the next line.
    window->neueGruppe(p.id);
    EXPECT_EQ(sichtbar(knopf), QStringLiteral("Anlegen & zuordnen"));
    EXPECT_EQ(projects->project(p.id)->gruppe, name) << "cancelled: nothing changed";
    Q_UNUSED(team);
}

TEST_F(MainWindowTest, PeopleActionsCreateMoveAndDelete)
{
    // The team is made first so that the area opens with a team but no people: the section and the
    // hint for missing people have to show side by side.
    const Team team = personen->addTeam(QStringLiteral("Bau"));
    window->showArea(SidebarMode::personen);
    EXPECT_TRUE(window->personenListe()->isVisibleTo(window.get())) << "the empty team keeps its section";
    EXPECT_TRUE(sidebarHinweis(*window, QStringLiteral("personenLeer"))->isVisibleTo(window.get()));
    TextAbfrage::setNaechsteAntwort(QStringLiteral("  Ada  "));
    window->neuePerson();
    // The prompt was asked to block confirming an empty name, unlike those for projects, where
    // blanks get a substitute name.
    EXPECT_TRUE(TextAbfrage::letzteFrage()->leerGesperrt);
    ASSERT_EQ(personen->personen().size(), 1u);
    const Person ada = personen->personen()[0];
    EXPECT_EQ(ada.name, QStringLiteral("Ada"));
    EXPECT_EQ(window->personSelection(), ada.id);
    EXPECT_FALSE(sidebarHinweis(*window, QStringLiteral("personenLeer"))->isVisibleTo(window.get()));
    const QString adaId = PersonStore::idText(ada.id);
    // The team's section stays in the list with nothing after its colon, and the new person stands
    // in the section for people without a team.
    EXPECT_EQ(gezeigt(*window->personenModell()), (QStringList{PersonStore::idText(team.id) + ":", "__ohne__:" + adaId}));

    // The first entry of the submenu carries the check mark because the person has no team yet.
    // "Bau" has no symbol, which leaves the two spaces before it.
    EXPECT_EQ(eintraege(window->personMenu(ada.id)),
              (QStringList{" Team", "> checkmark — kein Team —", ">  Bau", "> —", ">  Teams verwalten …", "—",
                           "trash Löschen"}));
    // "Teams verwalten …" opens the team administration as a sheet.
    aktion(window->personMenu(ada.id), QStringLiteral("Teams verwalten …"))->trigger();
    auto* teams = window->findChild<TeamVerwaltungView*>();
    ASSERT_NE(teams, nullptr);
    // The view sits inside a dialog, which is its window. The menu action has already returned
    // while the sheet is still open, so it can be looked at and closed here without a timer.
    auto* blatt = qobject_cast<QDialog*>(teams->window());
    ASSERT_NE(blatt, nullptr);
    blatt->reject();
    // Read after the sheet was closed, so that the one counted change is the move into the team.
    const qint64 vorher = personen->changeCounter();
    aktion(window->personMenu(ada.id), QStringLiteral("Bau"))->trigger();
    EXPECT_EQ(personen->personen()[0].teamId, team.id);
    EXPECT_EQ(personen->changeCounter(), vorher + 1);
    EXPECT_EQ(gezeigt(*window->personenModell()), QStringList{PersonStore::idText(team.id) + ":" + adaId});

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    window->personLoeschen(ada.id);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              QStringLiteral("„\u2068Ada\u2069“ wird aus dem Mitarbeiter-Pool entfernt. Projekt-Beteiligte bleiben bestehen (der Link entfällt)."));
    EXPECT_TRUE(personen->personen().empty());
    EXPECT_EQ(window->personSelection(), std::nullopt);
    personen->flush();
    PersonStore gelesen;
    EXPECT_TRUE(gelesen.personen().empty());
}

// Creates one project, then a second, and checks the singular for 1 and the plural for 2 in the
// same sentence, while the 0 transcripts keep their plural.
TEST_F(MainWindowTest, OfflineBannerCountsProjectsAsOneOrManyInEnglish)
{
    const test::Englisch englisch;
    defaults().setBool(QStringLiteral("hatteServerKonto"), true);
    for (const auto& [name, teil] : {std::pair{QStringLiteral("P"), QStringLiteral("0 transcripts and 1 project are only")},
                                     std::pair{QStringLiteral("Q"), QStringLiteral("0 transcripts and 2 projects are only")}}) {
        projects->create(name);
        window->banner()->aktualisieren();
        ASSERT_EQ(window->banner()->texte().size(), 1);
        EXPECT_TRUE(window->banner()->texte()[0].contains(teil)) << window->banner()->texte()[0].toStdString();
    }
    defaults().setBool(QStringLiteral("hatteServerKonto"), false);
}

// Covers two kinds of banner: the one for a missing server account, switched by a default, and the
// ones for damaged files, which appear at the next start.
TEST_F(MainWindowTest, BannersFollowTheirConditions)
{
    EXPECT_TRUE(window->banner()->texte().isEmpty());
    // An account was signed in once but none is loaded now.
    defaults().setBool(QStringLiteral("hatteServerKonto"), true);
    // Setting the default alone is followed by an explicit refresh. A new project, further down,
    // changes the text without one.
    window->banner()->aktualisieren();
    EXPECT_EQ(window->banner()->texte(),
              QStringList{"Kein Server verbunden — 0 Transkripte und 0 Projekte liegen nur auf diesem Rechner. "
                          "Zugangsdaten in den Einstellungen eintragen."});
    projects->create(QStringLiteral("P"));
    EXPECT_TRUE(window->banner()->texte()[0].contains(QStringLiteral("0 Transkripte und 1 Projekt")));
    // At the top of both columns, as wide as the window.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->banner()->isVisible());
    EXPECT_GT(window->banner()->height(), 20);
    EXPECT_EQ(window->banner()->width(), window->centralWidget()->width());
    EXPECT_EQ(window->banner()->y(), 0);
    // Turned off again before the restart, so that the banners counted afterwards come from the
    // damaged files alone.
    defaults().setBool(QStringLiteral("hatteServerKonto"), false);
    window->banner()->aktualisieren();
    EXPECT_TRUE(window->banner()->texte().isEmpty());

    // Damaged files lock their store: a red banner for each, projects first,
    // naming the backup where there is one.
    window.reset();
    projects->flush();
    sessions->flush();
    personen->flush();
    for (const QString& datei : {QStringLiteral("projects.json"), QStringLiteral("sessions.json"), QStringLiteral("personen.json")}) {
        QFile f(dataDir() + u'/' + datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Text that cannot be parsed, so loading fails for each of the three files at the next
        // start.
        f.write("{kaputt");
    }
    ASSERT_TRUE(dateiSchreiben(dataDir() + QStringLiteral("/projects.bak.json"), "[]"));
    ASSERT_TRUE(dateiSchreiben(dataDir() + QStringLiteral("/personen.bak.json"), "{}"));
    // Without this backup the banner for the meetings has no sentence about an earlier state,
    // while the other two name theirs.
    QFile::remove(dataDir() + QStringLiteral("/sessions.bak.json"));
    // The time becomes part of the name under which a damaged file is set aside, so a fixed clock
    // makes names like "projects.beschaedigt-1767225600.json" predictable. It has to be set before
    // the stores open.
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
    oeffnen();
    Clock::reset();
    const QStringList texte = window->banner()->texte();
    // Asserted before the texts are read by index; with fewer than three banners the accesses
    // below would go past the end.
    ASSERT_EQ(texte.size(), 3) << texte.join(u'\n').toStdString();
    EXPECT_EQ(texte[0], QStringLiteral("Daten nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. "
                                       "projects.json konnte nicht gelesen werden. Gesichert: projects.beschaedigt-1767225600.json. "
                                       "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird. "
                                       "Der Stand vor dem letzten Speichern liegt in %1.")
                            .arg(isoliert(dataDir() + QStringLiteral("/projects.bak.json"))));
    EXPECT_EQ(texte[1], QStringLiteral("Transkripte nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. "
                                       "sessions.json konnte nicht gelesen werden. Gesichert: sessions.beschaedigt-1767225600.json. "
                                       "Bearbeitung gesperrt, damit nichts überschrieben wird."));
    EXPECT_EQ(texte[2], QStringLiteral("Mitarbeiter nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. "
                                       "personen.json konnte nicht gelesen werden. Gesichert: personen.beschaedigt-1767225600.json. "
                                       "Der Stand vor dem letzten Speichern liegt in %1.")
                            .arg(isoliert(dataDir() + QStringLiteral("/personen.bak.json"))));
}

TEST_F(MainWindowTest, ABannerKeepsItsCardWhileItsConditionHolds)
{
    defaults().setBool(QStringLiteral("hatteServerKonto"), true);
    window->banner()->aktualisieren();
    const QList<QWidget*> karten = window->banner()->findChildren<QWidget*>(QStringLiteral("banner"));
    ASSERT_EQ(karten.size(), 1);
    // A QPointer becomes null by itself once its widget is deleted, so a card that was thrown away
    // and built again would be noticed below.
    const QPointer<QWidget> karte = karten[0];
    projects->create(QStringLiteral("P"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(karte);
    // Compares the widgets themselves, not their content: the same single card has to be there,
    // with its label showing the new count.
    EXPECT_EQ(window->banner()->findChildren<QWidget*>(QStringLiteral("banner")), karten);
    EXPECT_TRUE(karte->findChild<QLabel*>(QStringLiteral("bannerText"))->text().contains(QStringLiteral("0 Transkripte und 1 Projekt")));
}

// A banner used to lie over the area switcher and the toolbar and swallow their clicks.
TEST_F(MainWindowTest, BannersTakeTheirOwnRoomAndLeaveTheControlsClickable)
{
    defaults().setBool(QStringLiteral("hatteServerKonto"), true);
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->banner()->aktualisieren();
    QCoreApplication::sendPostedEvents(); // the layout takes the banner in
    ASSERT_TRUE(window->banner()->isVisible());

    // Rectangles of different widgets can be compared only in common coordinates, so position and
    // size are translated into those of the window.
    const auto imFenster = [&](const QWidget* w) { return QRect(w->mapTo(window.get(), QPoint()), w->size()); };
    const QRect banner = imFenster(window->banner());
    for (const QWidget* control : {static_cast<const QWidget*>(window->areaSwitcher()),
                                   static_cast<const QWidget*>(window->findChild<QToolBar*>())}) {
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(banner.intersects(imFenster(control))) << control->metaObject()->className();
    }
    // The whole text shows.
    const auto* text = window->banner()->findChild<QLabel*>(QStringLiteral("bannerText"));
    ASSERT_NE(text, nullptr);
    // The label wraps its text, so the height needed depends on its width. A label lower than that
    // would cut off its last lines.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));

    // A click through the window reaches the switcher's button.
    ASSERT_EQ(window->currentArea(), SidebarMode::meetings);
    // The buttons stand in the order of the enum, so the area's value serves as the index.
    AreaButton* projekte = window->areaSwitcher()->buttons()[int(SidebarMode::projects)];
    // The click is given to the native window and not to the button. Qt then passes it to whatever
    // lies on top at that spot, so a widget covering the button would catch it. Clicked directly,
    // the button would react even while covered.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, projekte->mapTo(window.get(), projekte->rect().center()));
    EXPECT_EQ(window->currentArea(), SidebarMode::projects);
}

// With a folder where a store file belongs, every write fails, also for root.
TEST_F(MainWindowTest, SaveFailureBannerNamesTheDataUntilASaveSucceeds)
{
    // One row for each store: the file to block, the word for its data in the banner, and a change
    // that makes the store save.
    struct Fall {
        QString datei;
        QString daten;
        std::function<void()> aendern;
    };
    // Shared by the four changes, which are called twice each, so it runs from 1 to 8. It keeps
    // the names apart and stays one digit long: the first meeting gets 3 and with it the id
    // "20260301-100003".
    int n = 0;
    const std::vector<Fall> faelle{
        {QStringLiteral("projects.json"), QStringLiteral("Projekte"), [&] { projects->create(QStringLiteral("P%1").arg(++n)); }},
        {QStringLiteral("sessions.json"), QStringLiteral("Transkripte"),
         [&] {
             ++n;
             sessions->add(meeting(QStringLiteral("20260301-10000%1").arg(n), n, QStringLiteral("M")));
         }},
        {QStringLiteral("personen.json"), QStringLiteral("Mitarbeiter"), [&] { personen->addTeam(QStringLiteral("T%1").arg(++n)); }},
        {QStringLiteral("benutzer.json"), QStringLiteral("Notiz-Entwürfe"), [&] {
             Notiz notiz;
             notiz.id = QUuid::createUuid();
             notiz.fassungen.push_back(NotizFassung::neu(1, QStringLiteral("Text %1").arg(++n), std::nullopt));
             benutzer->anlegen(notiz);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        const QString pfad = dataDir() + u'/' + f.datei;
        // An existing file has to go first, as a folder cannot be made under a name that is taken.
        // The inner folder keeps the outer one from being empty, so it cannot be replaced as
        // easily as an empty one.
        QFile::remove(pfad);
        ASSERT_TRUE(QDir().mkpath(pfad + QStringLiteral("/drin")));
        f.aendern();
        const QString anfang = f.daten + QStringLiteral(" nicht gespeichert — ") + f.datei + QStringLiteral(" konnte nicht gespeichert werden");
        // The failed save is reported some time after the change, so the test waits up to ten
        // seconds for the banner instead of looking at once.
        ASSERT_TRUE(test::warteBis([&] { return window->banner()->texte().size() == 1; }, 10000));
        EXPECT_TRUE(window->banner()->texte()[0].startsWith(anfang)) << window->banner()->texte()[0].toStdString();
        // The window is not shown in this test, so isVisible() would be false in any case.
        // isHidden() tells whether the banner itself was hidden.
        EXPECT_FALSE(window->banner()->isHidden());

        ASSERT_TRUE(QDir(pfad).removeRecursively());
        // With the path free again, a further change leads to a new save, and its success takes
        // the banner away. Each round so ends without a banner, as the next expects exactly one.
        f.aendern();
        EXPECT_TRUE(test::warteBis([&] { return window->banner()->texte().isEmpty(); }, 10000));
        EXPECT_TRUE(window->banner()->isHidden());
    }
}

// The last window closed ends the program: changes that could not be saved are asked about.
TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsksFirst)
{
    // The question belongs to the end of the program, so the test makes sure that closing the last
    // window means just that.
    QApplication::setQuitOnLastWindowClosed(true);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Saved changes: no question.
    projects->create(QStringLiteral("Gespeichert"));
    // close() returns whether the window accepted closing, so true here and false after a
    // cancelled question.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(ModalQuestion::lastQuestion());

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Blocks the file with a folder under its name, so that the project created next stays in
    // memory alone.
    QFile::remove(dataDir() + QStringLiteral("/projects.json"));
    ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("/projects.json/drin")));
    projects->create(QStringLiteral("Verloren"));
    // Prepared before close(), which asks and gets its answer before it returns.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    const auto frage = ModalQuestion::lastQuestion();
    ASSERT_TRUE(frage);
    EXPECT_EQ(frage->title, QStringLiteral("Nicht alles gespeichert"));
    EXPECT_TRUE(frage->text.contains(QStringLiteral("Projekte nicht gespeichert — projects.json konnte nicht gespeichert werden")))
        << frage->text.toStdString();
    EXPECT_EQ(frage->confirmText, QStringLiteral("Trotzdem beenden"));
    EXPECT_TRUE(frage->destructive);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    EXPECT_TRUE(window->close());
    // Clears the folder away before the fixture closes the stores and the environment.
    ASSERT_TRUE(QDir(dataDir() + QStringLiteral("/projects.json")).removeRecursively());
}

// A store whose file did not load keeps every change in memory only: the
// last window closed asks, once there is a change, and once a sync took a
// project in. The drafts lock only where their damaged file could not be
// set aside.
TEST_F(MainWindowTest, ClosingWithChangesInALockedStoreAsksFirst)
{
    // Fixed so that the name for setting a damaged file aside is known in advance; the folder made
    // below has to have exactly this name.
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
    // One row for each way a locked store can change: by the user, by a project taken in from
    // sync, and by a new draft. The functions reach the stores through the fixture when they run,
    // so they work on the stores of the latest start.
    const struct {
        const char* datei;
        std::function<void()> aendern;
        QString daten;
    } faelle[] = {
        {"personen.json", [&] { personen->addTeam(QStringLiteral("Bau")); }, QStringLiteral("Mitarbeiter")},
        {"projects.json", [&] {
             Project p;
             p.id = QStringLiteral("vom-server");
             p.name = QStringLiteral("Vom Server");
             projects->applyFromSync(p);
         }, QStringLiteral("Projekte")},
        {"benutzer.json", [&] {
             Notiz n;
             n.id = QUuid::createUuid();
             n.fassungen.push_back(NotizFassung::neu(1, QStringLiteral("Anruf"), std::nullopt));
             benutzer->anlegen(n);
         }, QStringLiteral("Notiz-Entwürfe")},
    };
    // Takes the name to which the damaged drafts file would be moved. Setting it aside then fails,
    // which is the case in which the drafts lock.
    ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("/benutzer.beschaedigt-1767225600.json/drin")));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        // The stores of the round before still exist here. Their pending changes are written out
        // before the file is damaged, so that none lands on top of it afterwards.
        window.reset();
        personen->flush();
        benutzer->flush();
        projects->flush();
        ASSERT_TRUE(dateiSchreiben(dataDir() + u'/' + QString::fromLatin1(f.datei), "{kaputt"));
        oeffnen();
        const QString datei = QString::fromLatin1(f.datei);
        // Makes sure that the store under test really failed to load; otherwise the questions
        // below would be missing for another reason.
        ASSERT_TRUE(datei == QStringLiteral("personen.json") ? bool(personen->ladeFehler())
                    : datei == QStringLiteral("projects.json") ? bool(projects->ladeFehler())
                                                               : bool(benutzer->ladeFehler()));
        QApplication::setQuitOnLastWindowClosed(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A locked store alone is no reason to ask: without a change there is nothing that could
        // be lost.
        EXPECT_TRUE(window->close()) << "nothing changed yet";
        EXPECT_FALSE(ModalQuestion::lastQuestion());

        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        f.aendern();
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
        EXPECT_FALSE(window->close());
        const auto frage = ModalQuestion::lastQuestion();
        ASSERT_TRUE(frage);
        EXPECT_TRUE(frage->text.contains(f.daten + QStringLiteral(" nicht gespeichert — Speichern ist gesperrt, weil die Datei "
                                                                  "nicht geladen wurde.")))
            << frage->text.toStdString();
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
        EXPECT_TRUE(window->close());
        // Forgets the last question, because the next round expects none after its first closing.
        ModalQuestion::reset();
        // Removes the damaged file, so the next start finds nothing wrong with this store and has
        // just one locked.
        QFile::remove(dataDir() + u'/' + QString::fromLatin1(f.datei));
    }
    Clock::reset();
}

// Checks the recording bar at rest, then the choice of a microphone by feeding it made-up devices,
// and last the colours of the level display.
TEST_F(MainWindowTest, RecordBarFollowsTheControllerAndThePickers)
{
    RecordBar* bar = window->recordBar();
    EXPECT_EQ(bar->titel()->text(), QStringLiteral("Bereit für Aufnahme"));
    EXPECT_FALSE(bar->stummKnopf()->isVisibleTo(bar));
    EXPECT_TRUE(bar->knopf()->isEnabled());
    EXPECT_EQ(bar->engine()->count(), 2);

    // The last value of a device marks it as virtual. The first place in the list is kept for the
    // system's default, so the two devices stand at 1 and 2.
    bar->setGeraete({{QStringLiteral("echt"), QStringLiteral("Headset"), false},
                     {QStringLiteral("virt"), QStringLiteral("Teams Audio"), true}});
    EXPECT_EQ(bar->mikrofon()->itemText(0), QStringLiteral("Systemstandard"));
    EXPECT_EQ(bar->mikrofon()->itemText(2), QStringLiteral("Teams Audio (virtuell)"));
    EXPECT_FALSE(bar->virtuellWarnung()->isVisibleTo(bar));
    bar->mikrofon()->setCurrentIndex(2);
    // QComboBox sends activated() for a choice made by the user, not for setCurrentIndex(), so the
    // signal is sent by hand to have the choice stored.
    Q_EMIT bar->mikrofon()->activated(2);
    EXPECT_EQ(defaults().stringValue(QStringLiteral("micDeviceID")), QStringLiteral("virt"));
    EXPECT_TRUE(bar->virtuellWarnung()->isVisibleTo(bar));
    // An unplugged device: no warning, the stored id stays.
    bar->setGeraete({});
    // The warning depends on the device being in the list now, whereas the stored id is left
    // alone, so the choice is not lost while the device is away.
    EXPECT_FALSE(bar->virtuellWarnung()->isVisibleTo(bar));
    EXPECT_EQ(defaults().stringValue(QStringLiteral("micDeviceID")), QStringLiteral("virt"));

    // 0.6 and 0.85 share a colour, and so do 0.0 and 0.55, while 0.86 differs from 0.85. The value
    // 0.85 itself thus still belongs to the lower band.
    EXPECT_EQ(Pegel::farbe(0.85), Pegel::farbe(0.6));
    EXPECT_EQ(Pegel::farbe(0.55), Pegel::farbe(0.0));
    EXPECT_NE(Pegel::farbe(0.86), Pegel::farbe(0.85));
}

} // namespace
} // namespace kx
