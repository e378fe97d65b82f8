/*
 * Exercises several small building blocks of the interface, above all the strip of tab chips. The
 * strip tests cover which tabs a project's method shows, what happens to the selection and the
 * chips when the method changes, and how a narrow strip scrolls. The others cover the delete
 * button that asks first, the start row that can be disabled, the titled card, and the sheet that
 * opens without focusing a text field. Mouse, key and wheel events are sent to real widgets, so
 * many checks wait for a window to be exposed or active first.
 */
#include "ai/Config.h"
#include "ai/LLMEinstellungen.h"
#include "support/TestEnvironment.h"
#include "support/OhneKIUmgebung.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/TabChips.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kx;
using T = ProjectTab;

namespace {

Project projekt(Projektmethode methode)
{
    Project p;
    p.methode = methode;
    return p;
}

// The two calls must deliver the same container, so this relies on sichtbare() returning a
// reference and not a new list each time.
bool zeigt(const TabChips& chips, T tab)
{
    return std::find(chips.sichtbare().begin(), chips.sichtbare().end(), tab) != chips.sichtbare().end();
}

} // namespace

TEST(TabChips, MethodDecidesSprintsAndFlow)
{
    TabChips chips;
    // Without a project both method-dependent tabs are shown: 12 fixed ones plus sprints and flow.
    EXPECT_EQ(chips.sichtbare().size(), 14u);
    struct Case {
        Projektmethode methode;
        bool sprints, fluss;
    };
    for (const Case& c : {Case{Projektmethode::wasserfall, false, false}, Case{Projektmethode::scrum, true, false},
                          Case{Projektmethode::hybrid, true, false}, Case{Projektmethode::kanban, false, true}}) {
        const Project p = projekt(c.methode);
        chips.setProjekt(&p);
        EXPECT_EQ(zeigt(chips, T::sprints), c.sprints);
        EXPECT_EQ(zeigt(chips, T::fluss), c.fluss);
        // The flags add 0 or 1 to the 12 fixed tabs: Scrum gives 12 + 1 + 0 = 13, the waterfall
        // method 12.
        EXPECT_EQ(chips.sichtbare().size(), 12u + c.sprints + c.fluss);
    }
}

TEST(TabChips, MethodChangeResetsAHiddenSelectionOnly)
{
    TabChips chips;
    const Project scrum = projekt(Projektmethode::scrum);
    chips.setProjekt(&scrum);
    chips.setSelection(T::sprints);
    // Attached after the selection was made, so only signals caused by the method changes are
    // counted.
    QSignalSpy spy(&chips, &TabChips::selectionChanged);

    // The hybrid method has sprints too, so the selection survives and nobody is notified.
    const Project hybrid = projekt(Projektmethode::hybrid);
    chips.setProjekt(&hybrid);
    EXPECT_EQ(chips.selection(), T::sprints);
    EXPECT_EQ(spy.count(), 0);

    const Project kanban = projekt(Projektmethode::kanban);
    chips.setProjekt(&kanban);
    // Kanban hides the sprints tab; the selection falls back to the overview and is announced
    // once.
    EXPECT_EQ(chips.selection(), T::uebersicht);
    ASSERT_EQ(spy.count(), 1);

    // Shown with a selection that is not there: nothing changes, nothing is lit.
    const Project wasserfall = projekt(Projektmethode::wasserfall);
    // The constructor takes the selection as it is, unlike setProjekt, which moved a hidden
    // selection above.
    TabChips erste(&wasserfall, T::sprints);
    EXPECT_EQ(erste.selection(), T::sprints);
    for (const T tab : erste.sichtbare())
        EXPECT_NE(erste.chip(tab)->fuellung()->role, Kit::Role::accent);
}

TEST(TabChips, ClickingAChipSelectsItAndOnlyItIsLit)
{
    TabChips chips;
    // Wide enough that the chip to be clicked lies in view; a click on a chip outside the visible
    // part would not be a real one.
    chips.resize(2000, 40);
    chips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
    QSignalSpy spy(&chips, &TabChips::selectionChanged);
    QTest::mouseClick(chips.chip(T::risiken), Qt::LeftButton);
    EXPECT_EQ(chips.selection(), T::risiken);
    ASSERT_EQ(spy.count(), 1);
    // Comparing the two conditions checks both directions: the chosen chip is lit and the others
    // are not.
    for (const T tab : chips.sichtbare())
        EXPECT_EQ(chips.chip(tab)->fuellung()->role == Kit::Role::accent, tab == T::risiken);
    EXPECT_EQ(chips.chip(T::risiken)->sichtbarerText(), "Risiken");
    // The label does not follow the enum name here.
    EXPECT_EQ(chips.chip(T::akten)->sichtbarerText(), "Dokumente");
}

TEST(TabChips, MethodChangeKeepsTheChipsOfTabsThatStayEvenFromTheClickedChip)
{
    const Project scrum = projekt(Projektmethode::scrum);
    const Project kanban = projekt(Projektmethode::kanban);
    TabChips chips(&scrum);
    chips.resize(2000, 40);
    chips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
    // Plain pointers are enough for chips that must survive, since they are compared for identity
    // later. The sprints chip is expected to be deleted, so it is held in a QPointer that turns
    // null by itself.
    Kapsel* uebersicht = chips.chip(T::uebersicht);
    Kapsel* risiken = chips.chip(T::risiken);
    const QPointer<Kapsel> sprints = chips.chip(T::sprints);
    // The screen answers the click on Sprints with a method change that hides that very chip.
    QObject::connect(&chips, &TabChips::selectionChanged, &chips, [&](T tab) {
        // setProjekt changes the selection and so emits the same signal again from inside this
        // handler. The condition keeps that second call, with the overview, from switching once
        // more.
        if (tab == T::sprints)
            chips.setProjekt(&kanban);
    });
    // The chip is still handling its own mouse release while the handler hides it. Deleting it
    // right there would leave that code running on a dead object.
    QTest::mouseClick(sprints, Qt::LeftButton);
    EXPECT_EQ(chips.selection(), T::uebersicht);
    EXPECT_EQ(chips.chip(T::sprints), nullptr);
    ASSERT_NE(chips.chip(T::fluss), nullptr);
    // Same address as before the change: the chip was kept, not built anew.
    EXPECT_EQ(chips.chip(T::uebersicht), uebersicht);
    EXPECT_EQ(chips.chip(T::risiken), risiken);
    EXPECT_EQ(uebersicht->fuellung()->role, Kit::Role::accent);
    // Runs the event loop once, which lets a deferred deletion happen.
    QTest::qWait(0);
    EXPECT_FALSE(sprints) << "the hidden tab's chip goes once its click is done";
}

TEST(LoeschKnopf, AsksFirstAndDeletesOnlyWhenConfirmed)
{
    int geloescht = 0;
    LoeschKnopf knopf(QStringLiteral("Sprint 3"), std::nullopt, [&] { ++geloescht; });
    // The answer must be set before the click, so that the question is answered without a user.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    knopf.click();
    EXPECT_EQ(geloescht, 0);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, "Löschen?");
    // The name is wrapped in the isolate characters U+2068 and U+2069, which belong to the
    // expected text.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, "„\u2068Sprint 3\u2069“ wird entfernt.");
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, "Löschen");
    EXPECT_TRUE(ModalQuestion::lastQuestion()->destructive);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    knopf.click();
    EXPECT_EQ(geloescht, 1);
    // The question's state is static and would otherwise carry over into later tests.
    ModalQuestion::reset();

    // An extra sentence follows after one blank; with nullopt nothing is appended. An empty name
    // still keeps its quotation marks.
    EXPECT_EQ(LoeschKnopf::nachricht(QStringLiteral("Skill"), QStringLiteral("Der Skill verschwindet bei allen Personen.")),
              "„\u2068Skill\u2069“ wird entfernt. Der Skill verschwindet bei allen Personen.");
    EXPECT_EQ(LoeschKnopf::nachricht(QString(), std::nullopt), "„\u2068\u2069“ wird entfernt.");
}

class KIStartTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
    }
};

TEST_F(KIStartTest, DisabledButtonStartsNothing)
{
    // Stops the test if the settings cannot be stored, as the counts below presume that they are
    // in place.
    ASSERT_TRUE(LLMEinstellungen::shared().speichern(
        {ProviderPreset::openai, QStringLiteral("http://127.0.0.1:9/v1"), QStringLiteral("m"), QStringLiteral("k")}));
    int starts = 0;
    KIStart zeile(QStringLiteral("Prüft Namen im Transkript."), QStringLiteral("Namen prüfen"), [&] { ++starts; });
    zeile.show();
    // Shows that Return on the row does start while it is enabled; without this the same key after
    // disabling would prove nothing.
    QTest::keyClick(&zeile, Qt::Key_Return);
    EXPECT_EQ(starts, 1);
    // Both ways to start are tried, the mouse on the button and Return on the row, and the count
    // stays at 1.
    zeile.setDeaktiviert(true);
    QTest::mouseClick(zeile.knopf(), Qt::LeftButton);
    QTest::keyClick(&zeile, Qt::Key_Return);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(zeile.knopf()->isEnabled());
}

TEST(SectionCard, SubtitleOnlyWhenGiven)
{
    SectionCard ohne(QStringLiteral("Team"), QStringLiteral("person.2"));
    EXPECT_FALSE(ohne.untertitel());
    SectionCard mit(QStringLiteral("Version"), QStringLiteral("info.circle"), QStringLiteral("Für Fehlerberichte"));
    // The subtitle is optional. The accessible name is the title alone, without the subtitle.
    EXPECT_EQ(mit.untertitel(), QStringLiteral("Für Fehlerberichte"));
    EXPECT_EQ(mit.titel(), "Version");
    EXPECT_EQ(mit.accessibleName(), "Version");
}

TEST(KeinAutoFokus, ShownSheetLeavesItsTextFieldsAloneEveryTime)
{
    // Without the modifier the window puts the focus into its first field.
    const auto fokusNachDemZeigen = [](bool ohneAutoFokus) -> QWidget* {
        QDialog blatt;
        auto* spalte = new QVBoxLayout(&blatt);
        auto* feld = new QLineEdit(&blatt);
        spalte->addWidget(feld);
        auto* ok = new QPushButton(QStringLiteral("OK"), &blatt);
        // The default button is what Return triggers when no field holds the focus.
        ok->setDefault(true);
        spalte->addWidget(ok);
        if (ohneAutoFokus)
            KeinAutoFokus::anwenden(&blatt);
        QWidget* fokus = nullptr;
        // Two rounds, since an effect that worked only on the first showing would let the focus in
        // on the second.
        for (int mal = 0; mal < 2; ++mal) { // each time it comes on screen
            blatt.show();
            blatt.activateWindow();
            // EXPECT_TRUE and not ASSERT_TRUE, because the lambda returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&blatt));
            // Leaves time for a focus change that arrives after the activation.
            QTest::qWait(20);
            fokus = blatt.focusWidget();
            if (fokus == nullptr) {
                // Return still reaches the default button.
                QSignalSpy geklickt(ok, &QPushButton::clicked);
                QTest::keyClick(&blatt, Qt::Key_Return);
                EXPECT_EQ(geklickt.count(), 1);
            }
            blatt.hide();
            // The first focus found ends the loop, so a later round cannot overwrite it.
            if (fokus)
                break;
        }
        // The sheet and its fields are gone once this returns; the pointer may only be compared
        // with null.
        return fokus;
    };
    // The counter-check: without the modifier a field does get the focus, so the null below is the
    // modifier's doing.
    EXPECT_NE(fokusNachDemZeigen(false), nullptr);
    EXPECT_EQ(fokusNachDemZeigen(true), nullptr);
}

// The window gives up only the focus it took by itself: a field the user
// clicks into and types in as soon as the sheet is up keeps the keyboard.
TEST(KeinAutoFokus, AFieldTheUserTakesAtOnceKeepsTheKeyboard)
{
    QDialog blatt;
    auto* spalte = new QVBoxLayout(&blatt);
    auto* feld = new QLineEdit(&blatt);
    spalte->addWidget(feld);
    spalte->addWidget(new QLineEdit(&blatt));
    KeinAutoFokus::anwenden(&blatt);
    blatt.show();
    blatt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&blatt));
    // The click follows the activation without a pause, the moment at which giving up the
    // automatic focus could hit the user's field.
    QTest::mouseClick(feld, Qt::LeftButton);
    QTest::keyClicks(feld, QStringLiteral("Fre"));
    // A focus taken away late would strike in this pause and swallow the second half of the word,
    // so "Freigabe" is complete only if the field kept the keyboard.
    QTest::qWait(20);
    QTest::keyClicks(feld, QStringLiteral("igabe"));
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(feld->text(), QStringLiteral("Freigabe"));

    // Away and back: the window gives the field its focus again, and it stays.
    auto* anderes = new QWidget;
    anderes->show();
    anderes->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(anderes));
    blatt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&blatt));
    QTest::qWait(20);
    EXPECT_TRUE(feld->hasFocus());
    // This window has no parent, so nobody else deletes it.
    delete anderes;
}

namespace {

// The chip lies whole inside the strip's visible part.
bool ganzSichtbar(const TabChips& chips, T tab)
{
    // The tab must be one of the visible ones: chip() gives null for a hidden tab, and the result
    // is used unchecked.
    const Kapsel* c = chips.chip(tab);
    // The chip's position is translated into the viewport's coordinates, which take the current
    // scroll position into account. A chip that is cut off at either edge does not count.
    const QRect imFenster(c->mapTo(chips.viewport(), QPoint(0, 0)), c->size());
    return chips.viewport()->rect().contains(imFenster);
}

// Sends the wheel event to the viewport at its centre; a negative angle is a turn downwards, 120
// being one notch.
void rad(TabChips& chips, int winkel)
{
    const QPointF mitte = chips.viewport()->rect().center();
    QWheelEvent e(mitte, chips.viewport()->mapToGlobal(mitte), QPoint(), QPoint(0, winkel), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chips.viewport(), &e);
}

} // namespace

namespace {

// Waits for the strip's scroll animation to end, however long a loaded
// machine takes for it.
void ausgerollt(const TabChips& chips)
{
    const auto laeuft = [&] {
        const auto animationen = chips.findChildren<QAbstractAnimation*>();
        return std::any_of(animationen.begin(), animationen.end(),
                           [](const QAbstractAnimation* a) { return a->state() == QAbstractAnimation::Running; });
    };
    // The animation may not have started yet when this is called; without the pause the wait below
    // could end before it begins.
    QTest::qWait(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !laeuft(); }, 10000)) << "the scroll animation never ends";
    QCoreApplication::processEvents();
}

} // namespace

TEST(TabChips, EveryTabIsReachableByMouseInANarrowStrip)
{
    QWidget fenster;
    auto* chips = new TabChips;
    auto* layout = new QVBoxLayout(&fenster);
    layout->addWidget(chips);
    fenster.resize(420, 80);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const T letzte = chips->sichtbare().back();
    // The last chip must be out of view at first, otherwise reaching it with the wheel would show
    // nothing.
    ASSERT_FALSE(ganzSichtbar(*chips, letzte));
    ASSERT_TRUE(chips->findChild<QToolButton*>(QStringLiteral("weitereTabs"))->isVisible());
    // The list button takes its own room: no chip lies under it.
    EXPECT_LE(chips->viewport()->geometry().right(), chips->findChild<QToolButton*>(QStringLiteral("weitereTabs"))->geometry().left());

    // The wheel over the strip moves it sideways until the last chip shows.
    for (int i = 0; i < 40 && !ganzSichtbar(*chips, letzte); ++i)
        rad(*chips, -120);
    // The loop gives up after 40 notches, so a strip that does not move ends here as a failure and
    // not in an endless loop.
    EXPECT_TRUE(ganzSichtbar(*chips, letzte));
    for (int i = 0; i < 40 && !ganzSichtbar(*chips, T::uebersicht); ++i)
        rad(*chips, 120);
    EXPECT_TRUE(ganzSichtbar(*chips, T::uebersicht));

    // The list names every tab; choosing one selects it and shows it with a neighbour beside it.
    QMenu* menu = chips->findChild<QToolButton*>(QStringLiteral("weitereTabs"))->menu();
    // The menu is never opened on screen, so the signal is raised by hand to let it prepare its
    // entries as it would on opening.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), qsizetype(chips->sichtbare().size()));
    QSignalSpy spy(chips, &TabChips::selectionChanged);
    // With no project set there are 14 tabs, so this is index 7, with neighbours at 6 and 8.
    const T mitte = chips->sichtbare()[chips->sichtbare().size() / 2];
    for (QAction* a : menu->actions())
        if (a->text() == label(mitte))
            a->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(chips->selection(), mitte);
    ausgerollt(*chips);
    EXPECT_TRUE(ganzSichtbar(*chips, mitte));
    const std::size_t i = chips->sichtbare().size() / 2;
    const Kapsel* davor = chips->chip(chips->sichtbare()[i - 1]);
    const Kapsel* danach = chips->chip(chips->sichtbare()[i + 1]);
    // Right end of the chip before and left edge of the chip after, both in viewport coordinates.
    // An end above 0 or a start below the width means that at least a part of that neighbour is
    // visible.
    const int vorEnde = davor->mapTo(chips->viewport(), QPoint(davor->width(), 0)).x();
    const int nachAnfang = danach->mapTo(chips->viewport(), QPoint(0, 0)).x();
    EXPECT_TRUE(vorEnde > 0 || nachAnfang < chips->viewport()->width()) << "no neighbour shows beside the chosen chip";
    chips->setSelection(letzte);
    ausgerollt(*chips);
    EXPECT_TRUE(ganzSichtbar(*chips, letzte));
    // A strip made narrower, even while it scrolls, keeps the chosen chip in view.
    chips->setSelection(chips->sichtbare()[2]);
    // The strip comes to rest at an early tab first, so the next selection needs a long scroll.
    // The resize then follows without waiting and falls into that movement.
    ausgerollt(*chips);
    chips->setSelection(letzte);
    fenster.resize(300, 80);
    ausgerollt(*chips);
    EXPECT_TRUE(ganzSichtbar(*chips, letzte));

    // Wide enough for every chip: no list button, and the wheel is left to the page.
    fenster.resize(3000, 80);
    QTest::qWait(50);
    EXPECT_FALSE(chips->findChild<QToolButton*>(QStringLiteral("weitereTabs"))->isVisible());
    const QPointF p = chips->viewport()->rect().center();
    QWheelEvent e(p, chips->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // Marked as accepted beforehand, so that false afterwards can only come from the event being
    // refused on its way.
    e.setAccepted(true);
    QApplication::sendEvent(chips->viewport(), &e);
    EXPECT_FALSE(e.isAccepted());
}
