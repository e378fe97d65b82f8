/*
 * Drives the knowledge tab and the meeting list of a project through their widgets and checks the
 * results against the stores. A test opens the project screen through the fixture, or goes through
 * the main window when it needs the window's navigation. Changes travel both ways: clicks and
 * keystrokes have to arrive in the project store, and changes a test makes in a store have to
 * arrive in the widgets. The widgets may follow a store change with a delay, so the tests run the
 * event loop or wait for a condition before they look at them. Some tests also keep widget
 * pointers across a change, to prove that a widget was kept or replaced.
 */
#include "ui/kit/Kapsel.h"
#include "ui/kit/StatusBadge.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/main/MainWindow.h"
#include "ui/project/MeetingsListe.h"
#include "ui/project/WissensEintragKarte.h"
#include "ui/project/WissensbasisSection.h"

#include "ProjektFixture.h"
#include "support/Sprache.h"
#include "support/Warten.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using Art = WissensEintrag::Art;

// Sets id, kind and name and leaves the other fields at their defaults. The fresh id keeps two
// entries of one kind apart, which the checks on order and deletion depend on.
WissensEintrag eintrag(Art art, const QString& name)
{
    WissensEintrag e;
    e.id = QUuid::createUuid();
    e.art = art;
    e.name = name;
    return e;
}

class WissenUndMeetingsTest : public ProjektFixture {
protected:
    // Chooses the tab before searching, because the section is looked up in the content of the
    // current tab. The result belongs to that content: after a switch to another tab and back it
    // has to be fetched again. Calling this while the tab is already shown must leave its widgets
    // alive, since one test calls it a second time and goes on using a card from the first call.
    WissensbasisSection* wissen(ProjectDetail& s)
    {
        s.setTab(ProjectTab::wissen);
        return s.tabInhalt()->findChild<WissensbasisSection*>();
    }
    // The titles come in the order of WissensEintrag::allCases, so the expected lists in the tests
    // also fix the order of the groups.
    QStringList titel(WissensbasisSection* w)
    {
        QStringList out;
        for (const Art art : WissensEintrag::allCases)
            out.append(w->gruppenTitel(art)->text());
        return out;
    }
    // The project's meeting list, as the shown window's Status tab has it.
    MeetingsListe* meetingsListe(const Project& p)
    {
        fenster();
        window->show();
        window->openProject(p.id);
        ProjectDetail* s = window->projectDetail();
        // Returning null lets the caller's ASSERT_TRUE end the test with a message instead of a
        // crash on the next line.
        if (!s)
            return nullptr;
        s->setTab(ProjectTab::status);
        return s->tabInhalt()->findChild<MeetingsListe*>();
    }
};

TEST_F(WissenUndMeetingsTest, GroupsCountTheirEntriesAndAddDeleteSaveAtOnce)
{
    const Project p = projects->create(u"Neubau"_s);
    ProjectDetail& s = oeffnen(p);
    s.show(); // a shown section follows its project once per turn
    WissensbasisSection* w = wissen(s);
    ASSERT_TRUE(w);
    // An empty group shows its bare name. A number in brackets comes with the first entry, as in
    // "System (1)" further down.
    EXPECT_EQ(titel(w), (QStringList{u"System"_s, u"Ablage"_s, u"Übersicht"_s, u"Glossar"_s}));
    EXPECT_EQ(w->hinzufuegenKnopf(Art::glossar)->toolTip(), u"Glossar hinzufügen"_s);

    // Read before the click, so that exactly one more afterwards proves that adding an entry and
    // opening its card is a single change of the store.
    const qint64 zaehler = projects->changeCounter();
    w->hinzufuegenKnopf(Art::ablage)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);
    // This refers to the list inside the store's own record, so it is read before the list is
    // replaced further down.
    const auto& gespeichert = projects->project(p.id)->wissen;
    ASSERT_EQ(gespeichert.size(), 1u);
    EXPECT_EQ(gespeichert[0].art, Art::ablage);
    // Comparing with an entry that has just this id and kind shows that all the other compared
    // fields of a new entry are still at their defaults.
    EXPECT_EQ(gespeichert[0], (WissensEintrag{.id = gespeichert[0].id, .art = Art::ablage}));
    ASSERT_EQ(w->karten(Art::ablage).size(), 1);
    EXPECT_TRUE(w->karten(Art::ablage)[0]->offen()) << "a new entry shows its fields";

    const WissensEintrag g1 = eintrag(Art::glossar, u"PSP"_s);
    const WissensEintrag sys = eintrag(Art::system, u"Jira"_s);
    const WissensEintrag g2 = eintrag(Art::glossar, u"LV"_s);
    // The two glossary entries stand on both sides of the system entry. The groups must pick by
    // kind and still keep the stored order, so g1 comes before g2, and the system entry sits at
    // index 1 of the stored list.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.wissen = {g1, sys, g2}; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(titel(w), (QStringList{u"System (1)"_s, u"Ablage"_s, u"Übersicht"_s, u"Glossar (2)"_s}));
    const auto glossar = w->karten(Art::glossar);
    ASSERT_EQ(glossar.size(), 2);
    EXPECT_EQ(glossar[0]->eintragId(), g1.id);
    EXPECT_EQ(glossar[1]->eintragId(), g2.id);

    // Each keystroke in a field is one save and one count.
    WissensEintragKarte* karte = w->karte(sys.id);
    karte->toggleKnopf()->click();
    // Read after the card was opened, so that just the three keystrokes of "abc" lie between the
    // two readings.
    const qint64 vorTippen = projects->changeCounter();
    QTest::keyClicks(karte->feld(&WissensEintrag::notiz), u"abc"_s);
    EXPECT_EQ(projects->changeCounter(), vorTippen + 3);
    // Index 1 is the system entry, because the list was stored as g1, sys, g2. The grouping on the
    // screen does not reorder what is saved.
    EXPECT_EQ(aufPlatte(p.id).value(u"wissen"_s).toArray()[1].toObject().value(u"notiz"_s).toString(), u"abc"_s);

    glossar[0]->loeschenKnopf()->click();
    // The card may go some time after the click. The cards are fetched anew from here on, because
    // glossar still holds the pointer to the deleted entry's card.
    ASSERT_TRUE(warteBis([&] { return w->karten(Art::glossar).size() == 1; }));
    EXPECT_EQ(w->karten(Art::glossar)[0]->eintragId(), g2.id);
    EXPECT_EQ(w->gruppenTitel(Art::glossar)->text(), u"Glossar (1)"_s);
    // Of the three entries g1, sys and g2, the last two are left.
    EXPECT_EQ(projects->project(p.id)->wissen.size(), 2u);

    // Made anew (another tab and back), every card starts closed.
    s.setTab(ProjectTab::status);
    // The earlier pointer belongs to the section of the tab that was left, so it is replaced
    // before it is used again.
    w = wissen(s);
    for (const Art art : WissensEintrag::allCases)
        for (WissensEintragKarte* k : w->karten(art))
            EXPECT_FALSE(k->offen());
}

// Typing right after "+" names the new entry, in every group, and a space
// in the name adds no second entry.
TEST_F(WissenUndMeetingsTest, TypingAfterAddNamesTheNewEntryAndAddsNoSecond)
{
    const Project p = projects->create(u"Neubau"_s);
    ProjectDetail& s = oeffnen(p);
    s.show();
    // The test types into whatever widget has the focus, so the window has to be on the screen
    // before the focus moves around.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    WissensbasisSection* w = wissen(s);
    ASSERT_TRUE(w);
    for (const Art art : WissensEintrag::allCases) {
        SCOPED_TRACE(int(art));
        QToolButton* plus = w->hinzufuegenKnopf(art);
        // click() alone does not move the focus, so it is put on the button first. If adding
        // failed to move it on to the new entry, the space in the typed text would press the
        // button again and make a second entry.
        plus->setFocus();
        plus->click();
        QCoreApplication::processEvents();
        // The keys go to the focus widget and not to a field the test looked up, since the move of
        // the focus is what is being tested.
        QTest::keyClicks(QApplication::focusWidget(), u"SAP Test"_s);
        QCoreApplication::processEvents();
        const auto& wissen = projects->project(p.id)->wissen;
        // Entries of the earlier rounds stay in the project, so the count is taken by kind: after
        // the last round there is one entry in each group, not one in all.
        const auto vonArt = std::ranges::count(wissen, art, &WissensEintrag::art);
        EXPECT_EQ(vonArt, 1);
        const auto neu = std::ranges::find(wissen, art, &WissensEintrag::art);
        ASSERT_NE(neu, wissen.end());
        EXPECT_EQ(neu->name, u"SAP Test"_s);
    }
}

TEST_F(WissenUndMeetingsTest, CardOffersSafeAddressesBadgeAndWarnsOfCredentials)
{
    Project p = projects->create(u"Neubau"_s);
    WissensEintrag e = eintrag(Art::system, u"Wiki"_s);
    p.wissen = {e};
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.show();
    WissensEintragKarte* karte = wissen(s)->karte(e.id);
    ASSERT_TRUE(karte);
    // Changes one field of the stored entry through a member pointer and lets the card catch up,
    // as if the change had come from elsewhere. Index 0 is the card's entry because the project
    // has no other.
    const auto setze = [&](QString WissensEintrag::*feld, const QString& text) {
        EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.wissen[0].*feld = text; }));
        QCoreApplication::processEvents();
    };

    // An empty address, one with a space inside its scheme and a script address get no button,
    // while web, mail and file addresses do. The order matters: the last address stays set after
    // the loop, and the tooltip and click checks below depend on it.
    const std::pair<QString, bool> adressen[] = {
        {QString(), false},
        {u"ht tp://kaputt"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"https://wiki.example/qlt"_s, true},
        {u"mailto:pmo@example.org"_s, true},
        {u"file:///srv/ablage/qlt"_s, true},
    };
    for (const auto& [url, angeboten] : adressen) {
        setze(&WissensEintrag::url, url);
        // isVisibleTo asks whether the button would show if the card did, so the result does not
        // depend on the card being on the screen.
        EXPECT_EQ(karte->oeffnenKnopf()->isVisibleTo(karte), angeboten) << url.toStdString();
    }
    EXPECT_EQ(karte->oeffnenKnopf()->toolTip(), u"file:///srv/ablage/qlt"_s);
    karte->oeffnenKnopf()->click();
    // Exactly one address is expected, because the loop above changed addresses without opening
    // any.
    EXPECT_EQ(geoeffneteAdressen, QList<QUrl>{QUrl(u"file:///srv/ablage/qlt"_s)});
    // A file manager that shows nothing is named in the card's group, until an address opens.
    QLabel* fehler = wissen(s)->oeffnenFehler(Art::system);
    EXPECT_FALSE(fehler->isVisibleTo(&s));
    // While this holds a text, opening fails with it and the label must show it unchanged. After
    // the reset the next opening succeeds, and that success clears the label.
    oeffnenAntwort = u"Kein Dateimanager konnte „/srv/ablage/qlt“ zeigen."_s;
    karte->oeffnenKnopf()->click();
    EXPECT_TRUE(fehler->isVisibleTo(&s));
    EXPECT_EQ(fehler->text(), *oeffnenAntwort);
    oeffnenAntwort.reset();
    karte->oeffnenKnopf()->click();
    EXPECT_FALSE(fehler->isVisibleTo(&s));

    // The entry was made without an environment, so there is nothing to show until one is set.
    EXPECT_FALSE(karte->umgebungBadge()->isVisibleTo(karte));
    setze(&WissensEintrag::umgebung, u"PROD"_s);
    EXPECT_TRUE(karte->umgebungBadge()->isVisibleTo(karte));

    // The warning looks at the access hint only, on an open card; the text is kept.
    setze(&WissensEintrag::zugangshinweis, u"Passwort: Sommer2026!"_s);
    // The same text is checked on the closed card first and then on the open one, so the
    // difference can come only from opening the card.
    EXPECT_FALSE(karte->warnung()->isVisibleTo(karte)) << "closed card";
    karte->toggleKnopf()->click();
    EXPECT_TRUE(karte->warnung()->isVisibleTo(karte));
    EXPECT_EQ(projects->project(p.id)->wissen[0].zugangshinweis, u"Passwort: Sommer2026!"_s);
    QLineEdit* zugang = karte->feld(&WissensEintrag::zugangshinweis);
    zugang->clear();
    QTest::keyClicks(zugang, u"KeePass-Ordner QLT"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(karte->warnung()->isVisibleTo(karte));
    // The card is open and the access hint holds a text that gives no warning, so a warning now
    // could come only from the note.
    setze(&WissensEintrag::notiz, u"token=abc"_s);
    EXPECT_FALSE(karte->warnung()->isVisibleTo(karte)) << "the note is not tested";
}

TEST_F(WissenUndMeetingsTest, MeetingsListOldestFirstAndOpensTheMeetingInItsArea)
{
    const Project p = projects->create(u"Neubau"_s);
    const Project anderes = projects->create(u"Anderes"_s);
    // The list is fetched before any meeting exists, so the rows that appear later prove that it
    // follows the store.
    MeetingsListe* liste = meetingsListe(p);
    ASSERT_TRUE(liste);
    EXPECT_TRUE(liste->leer()) << "a dash for no meetings";

    // The meetings are stored as Wednesday, Monday, Tuesday, so neither the order of adding nor
    // its reverse gives the expected result. The two meetings of 1 March, one in another project
    // and one in none, would come first if the list did not leave them out.
    meeting(u"mi"_s, p.id, QDateTime(QDate(2026, 3, 4), QTime(9, 0)), SessionStatus::analyzed, u"Mittwoch"_s);
    meeting(u"mo"_s, p.id, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), SessionStatus::analyzed, u"Montag"_s);
    meeting(u"di"_s, p.id, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), SessionStatus::analyzed, u"Dienstag"_s);
    meeting(u"fremd"_s, anderes.id, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    meeting(u"ohne"_s, std::nullopt, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    ASSERT_TRUE(warteBis([&] { return liste->zeilen().size() == 3; })) << "the list follows the store";
    QStringList titel;
    for (MeetingZeile* z : liste->zeilen())
        titel.append(z->titel());
    EXPECT_EQ(titel, (QStringList{u"Montag"_s, u"Dienstag"_s, u"Mittwoch"_s}));
    EXPECT_FALSE(liste->leer());

    // Index 1 is Tuesday's meeting after sorting, although it was the third one stored.
    liste->zeilen()[1]->click();
    ASSERT_TRUE(warteBis([&] { return window->currentArea() == SidebarMode::meetings; }));
    EXPECT_EQ(window->selection(), u"di"_s);
}

TEST_F(WissenUndMeetingsTest, MeetingsListShowsTheDefaultTitleInTheInterfaceLanguage)
{
    // Set before the list is made and kept for the whole test, so the rows are built in English.
    const test::Englisch englisch;
    const Project p = projects->create(u"Neubau"_s);
    // Both titles begin with the German default word. Only the first goes on with the meeting's
    // time stamp and is therefore translated; the second has a word of the user's there and must
    // stay as it is.
    meeting(u"20260302-090000"_s, p.id, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), SessionStatus::transcribed,
            u"Aufnahme 20260302-090000"_s);
    meeting(u"20260303-090000"_s, p.id, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), SessionStatus::transcribed,
            u"Aufnahme Kickoff"_s);
    MeetingsListe* liste = meetingsListe(p);
    ASSERT_TRUE(liste);
    ASSERT_TRUE(warteBis([&] { return liste->zeilen().size() == 2; }));
    EXPECT_EQ(liste->zeilen()[0]->titel(), u"Recording 20260302-090000"_s);
    EXPECT_EQ(liste->zeilen()[0]->accessibleName(), u"Recording 20260302-090000"_s);
    EXPECT_EQ(liste->zeilen()[1]->titel(), u"Aufnahme Kickoff"_s) << "a title of the user's own stays as typed";
}

// A change of one meeting redraws its own row; the other rows stay the same widgets.
TEST_F(WissenUndMeetingsTest, MeetingsListKeepsItsRowsByMeeting)
{
    const Project p = projects->create(u"Neubau"_s);
    MeetingsListe* liste = meetingsListe(p);
    ASSERT_TRUE(liste);
    meeting(u"mo"_s, p.id, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), SessionStatus::transcribed, u"Montag"_s);
    meeting(u"di"_s, p.id, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), SessionStatus::transcribed, u"Dienstag"_s);
    meeting(u"mi"_s, p.id, QDateTime(QDate(2026, 3, 4), QTime(9, 0)), SessionStatus::transcribed, u"Mittwoch"_s);
    ASSERT_TRUE(warteBis([&] { return liste->zeilen().size() == 3; }));
    // A QPointer turns null when its widget is deleted, so a row that was replaced shows up as a
    // failed comparison and not as a dangling pointer.
    QList<QPointer<MeetingZeile>> vorher;
    for (MeetingZeile* z : liste->zeilen())
        vorher.append(z);

    EXPECT_TRUE(sessions->aendern(u"di"_s, [](Session& m) {
        m.title = u"Dienstag, verschoben"_s;
        m.status = SessionStatus::analyzed;
    }));
    // The guard on vorher[1] keeps the condition from using a row that was deleted; the wait then
    // simply runs out and the test fails.
    ASSERT_TRUE(warteBis([&] { return vorher[1] && vorher[1]->titel() == u"Dienstag, verschoben"_s; }));
    const QList<MeetingZeile*> nachher = liste->zeilen();
    ASSERT_EQ(nachher.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nachher[i], vorher[i].data()) << i;
    // Title and status were changed together, so the badge inside the kept row must have followed
    // as well.
    EXPECT_EQ(nachher[1]->findChild<StatusBadge*>()->status(), SessionStatus::analyzed);

    // A meeting that leaves the project takes only its row.
    EXPECT_TRUE(sessions->aendern(u"mo"_s, [](Session& m) { m.projectId.reset(); }));
    ASSERT_TRUE(warteBis([&] { return liste->zeilen().size() == 2; }));
    EXPECT_EQ(liste->zeilen(), (QList<MeetingZeile*>{vorher[1].data(), vorher[2].data()}));
}

// Rows made ahead of the view while the user reads the top take the meetings
// as they are when the view reaches them, not as they were when made.
TEST_F(WissenUndMeetingsTest, MeetingsListRowsMadeAheadShowTheNewTitlesWhenScrolledTo)
{
    const Project p = projects->create(u"Neubau"_s);
    // The meetings are one day apart in the order of their numbers, so row i belongs to meeting i
    // in a list with the oldest first.
    for (int i = 0; i < 80; ++i)
        meeting(u"m%1"_s.arg(i), p.id, QDateTime(QDate(2026, 1, 1).addDays(i), QTime(9, 0)),
                SessionStatus::transcribed, u"Alt %1"_s.arg(i));
    MeetingsListe* liste = meetingsListe(p);
    ASSERT_TRUE(liste);
    auto* zeilen = liste->findChild<ZeilenListe*>();
    ASSERT_TRUE(warteBis([&] { return zeilen->zeilenVorrat() > 0; })) << "rows are made ahead of the view";
    // Some rows must still be unbuilt here, otherwise scrolling would not reach all three sorts:
    // rows in view, rows made ahead and rows built later.
    ASSERT_LT(zeilen->zeilenGebaut(), 80);

    for (int i = 0; i < 80; ++i)
        EXPECT_TRUE(sessions->aendern(u"m%1"_s.arg(i), [i](Session& m) {
            m.title = u"Neu %1"_s.arg(i);
            m.status = SessionStatus::analyzed;
        }));
    // Waits for the first row only, which is in view. The rows made ahead need not be up to date
    // until the view reaches them.
    ASSERT_TRUE(warteBis([&] { return liste->zeilen().front()->titel() == u"Neu 0"_s; }));

    QScrollBar* leiste = window->projectDetail()->hauptScroll()->verticalScrollBar();
    // Jumping to the end lets more rows be built, which can move the end further down, so the jump
    // is repeated until all 80 exist. The limit of 200 rounds ends the loop if no more rows come.
    for (int runde = 0; runde < 200 && zeilen->zeilenGebaut() < 80; ++runde) {
        leiste->setValue(leiste->maximum());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(liste->zeilen().size(), 80);
    for (int i = 0; i < 80; ++i) {
        MeetingZeile* z = liste->zeilen()[i];
        EXPECT_EQ(z->titel(), u"Neu %1"_s.arg(i)) << i;
        EXPECT_EQ(z->findChild<StatusBadge*>()->status(), SessionStatus::analyzed) << i;
    }
}

TEST_F(WissenUndMeetingsTest, AnotherProjectGetsAFreshScreen)
{
    const Project a = projects->create(u"A"_s);
    Project b = projects->create(u"B"_s);
    fenster();
    window->openProject(a.id);
    // Watches the first screen, so that its deletion can be checked without touching freed memory.
    QPointer<ProjectDetail> erster = window->projectDetail();
    // The tab and the task request give the first screen a state that differs from a new one. The
    // second project must start on the overview with no task in the inspector, which shows that
    // nothing was carried over.
    erster->setTab(ProjectTab::wissen);
    erster->openTask(QUuid::createUuid());
    window->openProject(b.id);
    ASSERT_TRUE(window->projectDetail());
    EXPECT_EQ(window->projectDetail()->projectId(), b.id);
    EXPECT_EQ(window->projectDetail()->tab(), ProjectTab::uebersicht);
    EXPECT_FALSE(window->projectDetail()->inspectorAufgabeId());
    EXPECT_FALSE(erster) << "the old screen went, with its sheets";
    // A change of the shown project keeps its screen.
    QPointer<ProjectDetail> zweiter = window->projectDetail();
    // Moves away from the overview as a marker: a screen made anew by the change below would be
    // back on its first tab.
    zweiter->setTab(ProjectTab::team);
    EXPECT_TRUE(projects->aendern(b.id, [](Project& x) { x.notes = u"x"_s; }));
    EXPECT_EQ(window->projectDetail(), zweiter.data());
    EXPECT_EQ(zweiter->tab(), ProjectTab::team);
}

} // namespace
} // namespace kx::test
