/*
 * Tests the Kanban board against a real project store: a test changes the project through aendern,
 * builds the section with board(), and then reads columns, tiles and warning or works the widgets
 * with mouse and keys. What the board writes is checked in the project at once or in the saved
 * file. What it shows follows the store in a later turn of the event loop, so a change made while
 * a board is up needs warteBis before the display is read. Tasks the board asks to open are
 * collected in geoeffnet.
 */
#include "../board/BoardFixture.h"

#include "base/Clock.h"
#include "support/Fotoalbum.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/sprints/AufgabenListe.h"
#include "ui/sprints/SprintAufgabenModell.h"
#include "ui/sprints/KachelReihe.h"
#include "ui/sprints/KanbanFluss.h"
#include "ui/sprints/KanbanSection.h"
#include "ui/sprints/KanbanSpalte.h"
#include "ui/sprints/KarteDelegate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

class KanbanSectionTest : public BoardFixture {
protected:
    // Builds a new section over the project as it stands and drops the one before. Column, list
    // and field pointers taken from the earlier view are dead after this call and have to be
    // fetched again.
    KanbanSection& board()
    {
        view = std::make_unique<KanbanSection>(*projects, projektId, [this](const QUuid& id) { geoeffnet.push_back(id); },
                                               std::vector<Status>(alleAufgabenStatus.begin(), alleAufgabenStatus.end()));
        view->resize(1400, 900);
        // A shown tab follows its project once per turn of the event loop.
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
    void TearDown() override
    {
        // The section works on a reference to the store, so it has to go before the base class
        // tears down.
        view.reset();
        BoardFixture::TearDown();
    }
    QString wert(const QString& titel) const
    {
        // An empty string means that there is no tile of this title, so a misspelt title fails a
        // comparison instead of crashing.
        const auto k = view->kacheln()->kachel(titel);
        return k ? k->wert : QString();
    }
    void karten(Status status, int anzahl)
    {
        // Appends to the tasks already there. The titles start at K0 on every call, so cards from
        // two calls share titles and can't be told apart by them.
        aendern([&](Project& p) {
            for (int i = 0; i < anzahl; ++i)
                p.aufgaben.push_back(eintrag(QStringLiteral("K%1").arg(i), Art::task, std::nullopt, status));
        });
    }
    // Types into a WIP field and commits with Return.
    void wipTippen(Status status, const QString& text)
    {
        QLineEdit* feld = view->spalte(status)->wipFeld();
        QApplication::setActiveWindow(feld->window()); // typed in as a user does: the field has the keyboard
        feld->setFocus();
        feld->selectAll();
        QTest::keyClicks(feld, text);
        // An empty text sends no keys at all, so the selected old number has to be deleted by
        // hand.
        if (text.isEmpty())
            QTest::keyClick(feld, Qt::Key_Backspace);
        QTest::keyClick(feld, Qt::Key_Return);
    }
    // A missing wipLimits key also gives an empty object, so isEmpty() covers both no key and no
    // limits.
    QJsonObject wipAufPlatte() { return aufPlatte().value(QStringLiteral("wipLimits")).toObject(); }

    std::unique_ptr<KanbanSection> view;
    std::vector<QUuid> geoeffnet;
};

// Four of the six entries are cards: three not yet accepted give "In Arbeit" 3, the accepted one
// gives "Fertig" 1. The topic and the appointment use the same statuses as cards, so counting them
// would give 4 and 2.
TEST_F(KanbanSectionTest, OnlyTasksAndMilestonesAreCardsAndCount)
{
    aendern([](Project& p) {
        p.aufgaben = {eintrag(QStringLiteral("Geplant"), Art::task, std::nullopt, Status::geplant),
                      eintrag(QStringLiteral("Pool"), Art::milestone, std::nullopt, Status::imPool),
                      eintrag(QStringLiteral("Test"), Art::task, std::nullopt, Status::inTest),
                      eintrag(QStringLiteral("Fertig"), Art::task, std::nullopt, Status::abgenommen),
                      eintrag(QStringLiteral("Thema"), Art::topic, std::nullopt, Status::geplant),
                      eintrag(QStringLiteral("Termin"), Art::termin, std::nullopt, Status::abgenommen)};
    });
    board();
    EXPECT_EQ(wert(QStringLiteral("In Arbeit")), QStringLiteral("3"));
    EXPECT_EQ(wert(QStringLiteral("Fertig")), QStringLiteral("1"));
    EXPECT_EQ(view->spalte(Status::geplant)->anzahlText(), QStringLiteral("1"));
    EXPECT_EQ(view->spalte(Status::imPool)->liste()->modell().aufgabe(0)->titel, QStringLiteral("Pool"));
    EXPECT_TRUE(view->spalte(Status::inBearbeitung)->zeigtLeer());
    EXPECT_FALSE(view->spalte(Status::inTest)->zeigtLeer());
    EXPECT_EQ(view->warnung(), QString());
}

TEST_F(KanbanSectionTest, TheBoardIsAsTallAsItsTallestColumn)
{
    karten(Status::geplant, 5);
    board().show();
    KanbanSpalte* offen = view->spalte(Status::geplant);
    EXPECT_GE(view->boardBereich()->height(), offen->sizeHint().height());
    // Added while the board is on screen, so the height has to grow with the column; the wait for
    // the count of 10 makes sure the new cards have arrived before measuring.
    karten(Status::geplant, 5);
    ASSERT_TRUE(warteBis([&] { return offen->anzahlText() == QStringLiteral("10"); }));
    EXPECT_GE(view->boardBereich()->height(), offen->sizeHint().height());
    EXPECT_GE(offen->liste()->height(), 10 * 92);
}

TEST_F(KanbanSectionTest, ColumnsOverTheirLimitTurnOrangeAndWarn)
{
    struct Fall {
        int bearbeitung;
        int test;
        bool bearbeitungUeber;
        QString warnung;
    };
    // The limits are 3 for inBearbeitung and 2 for inTest. Three cards of 3 are at the limit and
    // not over it, four are over. In the last case 3 of 2 in inTest is over as well, and the
    // warning names both columns.
    const std::vector<Fall> faelle{
        {3, 0, false, QString()},
        {4, 0, true, QStringLiteral("WIP-Limit überschritten: Bearbeitung")},
        {4, 3, true, QStringLiteral("WIP-Limit überschritten: Bearbeitung, Test")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.warnung.toStdString());
        // Emptying the tasks keeps the cards of the case before out of this one. The limits are
        // stored under their own keys: the one for Status::inBearbeitung is inArbeit. The board is
        // built after the changes, so no wait is needed.
        aendern([](Project& p) {
            p.aufgaben.clear();
            p.wipLimits = {{QStringLiteral("inArbeit"), 3}, {QStringLiteral("inTest"), 2}};
        });
        karten(Status::inBearbeitung, fall.bearbeitung);
        karten(Status::inTest, fall.test);
        board();
        KanbanSpalte* spalte = view->spalte(Status::inBearbeitung);
        EXPECT_EQ(spalte->anzahlText(), QString::number(fall.bearbeitung));
        EXPECT_EQ(spalte->limitText(), QStringLiteral("/ 3"));
        EXPECT_EQ(spalte->limitRolle(), fall.bearbeitungUeber ? Kit::Role::orange : Kit::Role::tertiary);
        EXPECT_EQ(spalte->zeigtDreieck(), fall.bearbeitungUeber);
        EXPECT_EQ(spalte->ueber(), fall.bearbeitungUeber);
        EXPECT_EQ(view->warnung(), fall.warnung);
    }
}

TEST_F(KanbanSectionTest, TheWipFieldWritesAndRemovesTheKey)
{
    board().show();
    // Taken once the board is up, so that the step of one below belongs to the typed limit alone.
    const qint64 vorher = projects->changeCounter();
    wipTippen(Status::inBearbeitung, QStringLiteral("5"));
    EXPECT_EQ(wipAufPlatte(), (QJsonObject{{QStringLiteral("inArbeit"), 5}}));
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    EXPECT_TRUE(aufPlatte().value(QStringLiteral("syncDirty")).toBool());
    // The file already holds the 5; the label in the column head catches up later.
    ASSERT_TRUE(warteBis([&] { return view->spalte(Status::inBearbeitung)->limitText() == QStringLiteral("/ 5"); }));

    // Not a whole number from 0 to 9999: nothing is stored, and the text stays with its message at the field.
    const std::pair<QString, QString> falsche[] = {
        {QStringLiteral("abc"), QStringLiteral("„abc“ ist keine Zahl")},
        {QStringLiteral("2,5"), QStringLiteral("„2,5“ ist keine ganze Zahl")},
        {QStringLiteral("nan"), QStringLiteral("„nan“ ist keine Zahl")},
        {QStringLiteral("-2"), QStringLiteral("„-2“ liegt nicht zwischen 0 und 9999")},
        {QStringLiteral("99999999999999999999"), QStringLiteral("„99999999999999999999“ ist keine Zahl")},
    };
    // The limit of 5 stored above has to survive each of these. The messages tell the cases apart:
    // "2,5" is a number but not whole, "-2" is whole but out of range, and the long row of nines
    // counts as no number at all.
    for (const auto& [falsch, hinweis] : falsche) {
        SCOPED_TRACE(falsch.toStdString());
        wipTippen(Status::inBearbeitung, falsch);
        EXPECT_EQ(view->spalte(Status::inBearbeitung)->wipFeld()->text(), falsch);
        EXPECT_EQ(FeldHinweis::text(view->spalte(Status::inBearbeitung)->wipFeld()), hinweis);
        EXPECT_EQ(projekt().wipLimits.at(QStringLiteral("inArbeit")), 5);
    }
    // Pictures are taken only if an album comes back; otherwise the block is skipped and the same
    // board is used on.
    if (auto album = test::Fotoalbum::ausUmgebung(QStringLiteral("kanban-wip"))) {
        album->inGroessen(*view, QStringLiteral("de"));
        {
            // Lives for this block alone. The board is built again inside it to come up in
            // English, and once more after it, so that the steps below run on a board in the
            // test's own language.
            const test::Englisch englisch;
            board();
            wipTippen(Status::inBearbeitung, QStringLiteral("2,5"));
            album->inGroessen(*view, QStringLiteral("en"));
        }
        board();
    }
    // Spaces around the number are dropped, and after a valid entry no message is left at the
    // field.
    wipTippen(Status::inBearbeitung, QStringLiteral(" 6 "));
    EXPECT_EQ(projekt().wipLimits.at(QStringLiteral("inArbeit")), 6);
    EXPECT_EQ(FeldHinweis::text(view->spalte(Status::inBearbeitung)->wipFeld()), QString());
    // The label beside the field may follow the number.
    wipTippen(Status::inBearbeitung, QStringLiteral("7 WIP"));
    EXPECT_EQ(projekt().wipLimits.at(QStringLiteral("inArbeit")), 7);
    // Typing 0 and emptying the field do the same: the key is removed, no zero is stored. Each
    // round first stores a 4, so that there is a key to remove.
    for (const QString& weg : {QStringLiteral("0"), QString()}) {
        SCOPED_TRACE(weg.toStdString());
        wipTippen(Status::inBearbeitung, QStringLiteral("4"));
        ASSERT_EQ(wipAufPlatte(), (QJsonObject{{QStringLiteral("inArbeit"), 4}}));
        wipTippen(Status::inBearbeitung, weg);
        EXPECT_TRUE(wipAufPlatte().isEmpty());
        ASSERT_TRUE(warteBis([&] { return view->spalte(Status::inBearbeitung)->limitText().isEmpty(); }));
    }
    // Leaving the field unchanged writes nothing.
    const qint64 still = projects->changeCounter();
    // Emitted by hand, with no typing before it: the handler has to notice that the field still
    // matches the project.
    Q_EMIT view->spalte(Status::inBearbeitung)->wipFeld()->editingFinished();
    EXPECT_EQ(projects->changeCounter(), still);
}

// Tab stores a typed limit wherever the focus goes next, and on a board whose
// one field is the window's only Tab stop, where the focus stays put.
TEST_F(KanbanSectionTest, ALimitLeftWithTabIsStored)
{
    struct Fall {
        const char* name;
        std::vector<Status> spalten;
        Qt::Key taste;
    };
    const Fall faelle[] = {
        {"only Tab stop, Tab", {Status::inBearbeitung}, Qt::Key_Tab},
        {"only Tab stop, Backtab", {Status::inBearbeitung}, Qt::Key_Backtab},
        {"next column, Tab", std::vector<Status>(alleAufgabenStatus.begin(), alleAufgabenStatus.end()), Qt::Key_Tab},
    };
    // Counted up before each use, so the cases type 4, 5 and 6. Each number differs from the one
    // stored before it; the same number again would show nothing.
    qint64 limit = 3;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        view = std::make_unique<KanbanSection>(*projects, projektId, [](const QUuid&) {}, f.spalten);
        view->show();
        QApplication::setActiveWindow(view.get());
        QLineEdit* feld = view->spalte(Status::inBearbeitung)->wipFeld();
        feld->setFocus();
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
        feld->selectAll();
        QTest::keyClicks(feld, QString::number(++limit));
        QTest::keyClick(feld, f.taste);
        // Read from the project and not from the column's label, so there is no need to wait for
        // the view.
        EXPECT_EQ(KanbanFluss::gespeichert(projekt(), Status::inBearbeitung), limit);

        // Passing through again stores nothing.
        feld->setFocus();
        // Where the field is the only stop, focus has not moved and the call above changes
        // nothing; in the last case it brings the focus back from the next column.
        const qint64 vorher = projects->changeCounter();
        QTest::keyClick(feld, f.taste);
        EXPECT_EQ(projects->changeCounter(), vorher);
    }
}

// A zero typed into the field removes the key, but one that is already in the project is shown as
// it is. Two cards against a limit of 0 would be over it if the zero counted, so the column must
// neither warn nor show a limit.
TEST_F(KanbanSectionTest, AStoredZeroIsShownButIsNoLimit)
{
    aendern([](Project& p) { p.wipLimits = {{QStringLiteral("inTest"), 0}}; });
    karten(Status::inTest, 2);
    board();
    KanbanSpalte* test = view->spalte(Status::inTest);
    EXPECT_EQ(test->wipFeld()->text(), QStringLiteral("0"));
    EXPECT_EQ(test->limitText(), QString());
    EXPECT_FALSE(test->ueber());
    EXPECT_EQ(view->warnung(), QString());
}

TEST_F(KanbanSectionTest, MeanLeadTimeOfAcceptedCards)
{
    const Date anlage = Date::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    // An accepted card is built with or without its completion date; without one its lead time
    // can't be worked out.
    const auto erledigt = [&](double tage, bool mitDatum) {
        ProjektAufgabe a = eintrag(QStringLiteral("E"), Art::task, std::nullopt, Status::abgenommen);
        a.createdAt = anlage;
        if (mitDatum)
            a.erledigtAm = anlage.addSeconds(tage * 86400);
        return a;
    };
    aendern([&](Project& p) { p.aufgaben = {erledigt(0, false)}; });
    board();
    // The undated card counts as done but yields no lead time, so the tile shows a dash and not a
    // zero.
    EXPECT_EQ(wert(QStringLiteral("Ø Durchlaufzeit")), QStringLiteral("—"));
    EXPECT_EQ(wert(QStringLiteral("Fertig")), QStringLiteral("1"));
    aendern([&](Project& p) { p.aufgaben = {erledigt(2, true), erledigt(3, true), erledigt(0, false)}; });
    ASSERT_TRUE(warteBis([&] { return wert(QStringLiteral("Fertig")) == QStringLiteral("3"); }));
    // (2 + 3) / 2 = 2.5 days. The undated third card is left out of the divisor too; with it the
    // mean would be 5 / 3, shown as 1,7.
    EXPECT_EQ(wert(QStringLiteral("Ø Durchlaufzeit")), QStringLiteral("2,5 T"));
}

TEST_F(KanbanSectionTest, AcceptingACardMovesItAndSetsItsDate)
{
    aendern([](Project& p) { p.aufgaben = {eintrag(QStringLiteral("Karte"), Art::task, std::nullopt, Status::inBearbeitung)}; });
    board();
    const QUuid id = projekt().aufgaben[0].id;
    // Picks the new status in the menu of the column's first card, finding the entry by its label.
    // ASSERT leaves just the lambda, and a missing entry triggers nothing; in both cases the wait
    // after the call is what stops the test.
    const auto waehlen = [&](Status von, Status nach) {
        std::unique_ptr<QMenu> menu = view->spalte(von)->liste()->statusMenu(0);
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (a->text() == uiLabel(nach))
                a->trigger();
    };
    waehlen(Status::inBearbeitung, Status::zurAbnahme);
    ASSERT_TRUE(warteBis([&] { return view->spalte(Status::zurAbnahme)->anzahlText() == QStringLiteral("1"); }));
    EXPECT_TRUE(view->spalte(Status::inBearbeitung)->zeigtLeer());
    waehlen(Status::zurAbnahme, Status::abgenommen);
    ASSERT_TRUE(warteBis([&] { return view->spalte(Status::abgenommen)->anzahlText() == QStringLiteral("1"); }));
    EXPECT_EQ(wert(QStringLiteral("Fertig")), QStringLiteral("1"));
    EXPECT_TRUE(aufgabeAufPlatte(id).contains(QStringLiteral("erledigtAm")));
    // One entry for each of the two status changes, the step to zurAbnahme and the acceptance.
    EXPECT_EQ(projekt().rueckmeldungen.size(), 2u);
    EXPECT_NE(wert(QStringLiteral("Ø Durchlaufzeit")), QStringLiteral("—"));
}

TEST_F(KanbanSectionTest, ACardClickOpensItsTaskOnce)
{
    aendern([](Project& p) {
        p.aufgaben = {eintrag(QString()), eintrag(QStringLiteral("Zweite"))};
    });
    board().show();
    AufgabenListe* liste = view->spalte(Status::geplant)->liste();
    EXPECT_EQ(liste->modell().data(liste->modell().index(0), Qt::DisplayRole).toString(), QStringLiteral("(ohne Titel)"));
    const QRect karte = liste->teilRect(1, AufgabenDelegate::Teil::karte);
    const QRect kapsel = liste->teilRect(1, AufgabenDelegate::Teil::kapsel);
    // Sent to the viewport, where an item view receives its mouse events; teilRect gives its
    // rectangles in the same coordinates.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(karte.right() - 10, karte.top() + 10));
    // Comparing the whole vector also catches a second opening by the same click.
    EXPECT_EQ(geoeffnet, std::vector<QUuid>{projekt().aufgaben[1].id});
    EXPECT_TRUE(karte.contains(kapsel));
}

TEST_F(KanbanSectionTest, CardsAreReachedAndOpenedFromTheKeyboard)
{
    aendern([](Project& p) { p.aufgaben = {eintrag(QStringLiteral("Erste")), eintrag(QStringLiteral("Zweite"))}; });
    board().show();
    AufgabenListe* liste = view->spalte(Status::geplant)->liste();
    EXPECT_NE(liste->focusPolicy() & Qt::TabFocus, 0);
    // Focus alone puts the keyboard on the first card, as a single Down is enough to reach the
    // second.
    liste->setFocus(Qt::TabFocusReason);
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Space);
    const QUuid zweite = projekt().aufgaben[1].id;
    EXPECT_EQ(geoeffnet, std::vector<QUuid>{zweite});

    // A card put in above: the keyboard stays on its task, not on its place.
    aendern([](Project& p) { p.aufgaben.insert(p.aufgaben.begin(), eintrag(QStringLiteral("Neu"))); });
    ASSERT_TRUE(warteBis([&] { return liste->modell().rowCount() == 3; }));
    // The task was in row 1 and has been pushed to row 2. Return must open it a second time; a
    // list that kept its row would open "Erste".
    ASSERT_EQ(liste->modell().zeileVon(zweite), 2);
    QTest::keyClick(liste, Qt::Key_Return);
    EXPECT_EQ(geoeffnet, (std::vector<QUuid>{zweite, zweite}));

    // The menu key opens the card's change menu.
    QStringList eintraege;
    // Queued before the key is pressed, because the open menu runs the event loop and keyClick
    // does not return until it closes. The callback runs inside that loop, notes the entries and
    // closes the menu; without it the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                eintraege.append(a->text());
            menu->close();
        }
    });
    QTest::keyClick(liste, Qt::Key_Menu);
    EXPECT_TRUE(eintraege.contains(uiLabel(Status::inBearbeitung))) << eintraege.join(u',').toStdString();
}

TEST_F(KanbanSectionTest, TheKeyboardsCardIsScrolledIntoView)
{
    karten(Status::geplant, 12);
    karten(Status::abgenommen, 1);
    board();
    // The page around the tab, as in the window: smaller than the board both ways.
    QScrollArea seite;
    seite.setWidgetResizable(true);
    // The scroll area takes ownership of its widget, so view has to release it or the section
    // would be deleted twice. The raw pointer stays good as long as seite lives, and TearDown then
    // finds an empty view.
    KanbanSection* k = view.get();
    seite.setWidget(view.release());
    seite.resize(700, 400);
    seite.show();
    QApplication::setActiveWindow(&seite);
    // Maps the current row from the list's viewport to that of the page and asks for the whole row
    // to be inside; a row cut off at an edge does not count as visible.
    const auto imBlick = [&](AufgabenListe* liste) {
        const QRect zeile = liste->visualRect(liste->currentIndex());
        const QRect aufSeite(liste->viewport()->mapTo(seite.viewport(), zeile.topLeft()), zeile.size());
        return seite.viewport()->rect().contains(aufSeite);
    };
    struct Fall {
        Status spalte;
        int runter;
    };
    // The last two cases press no key, so there the focus by itself has to scroll the page, first
    // over to another column and then back.
    for (const Fall& f : {Fall{Status::geplant, 11}, Fall{Status::abgenommen, 0}, Fall{Status::geplant, 0}}) {
        AufgabenListe* liste = k->spalte(f.spalte)->liste();
        liste->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < f.runter; ++i)
            QTest::keyClick(liste, Qt::Key_Down);
        ASSERT_TRUE(liste->hasFocus());
        EXPECT_TRUE(imBlick(liste)) << uiLabel(f.spalte).toStdString() << " row " << liste->currentIndex().row();
    }
}

TEST_F(KanbanSectionTest, TabStopsOnTheBoardAreOnlyLimitsAndCards)
{
    karten(Status::geplant, 2);
    board();
    QStringList stopps;
    // The focus chain is a ring, so the walk ends when it is back at the view. Noted is the class
    // name of whatever on the board is visible and takes Tab but is neither a line edit nor a card
    // list.
    for (QWidget* w = view->nextInFocusChain(); w != view.get(); w = w->nextInFocusChain())
        if ((w == view->boardBereich() || view->boardBereich()->isAncestorOf(w)) && w->isVisibleTo(view.get()) && (w->focusPolicy() & Qt::TabFocus)
            && !qobject_cast<QLineEdit*>(w) && !qobject_cast<AufgabenListe*>(w))
            stopps.append(QString::fromLatin1(w->metaObject()->className()));
    EXPECT_TRUE(stopps.isEmpty()) << stopps.join(u',').toStdString();
}

TEST_F(KanbanSectionTest, DueDatesBeforeNowAreRed)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    struct Fall {
        QDateTime faellig;
        bool rot;
        QString text;
    };
    // The clock stands at noon on 10 March. The last case is due at 11:00 on that same day and is
    // already red, so the time of day counts and not just the date.
    const std::vector<Fall> faelle{
        {QDateTime(QDate(2026, 3, 9), QTime(12, 0)), true, QStringLiteral("9. März")},
        {QDateTime(QDate(2026, 3, 11), QTime(12, 0)), false, QStringLiteral("11. März")},
        {QDateTime(QDate(2026, 3, 10), QTime(11, 0)), true, QStringLiteral("10. März")},
    };
    for (const Fall& fall : faelle) {
        ProjektAufgabe a = eintrag(QStringLiteral("F"));
        a.faellig = Date::fromDateTime(fall.faellig);
        EXPECT_EQ(KarteDelegate::fristRot(a), fall.rot);
        EXPECT_EQ(KarteDelegate::fristText(a), fall.text);
    }
}

TEST_F(KanbanSectionTest, AMissingProjectShowsTheNote)
{
    // The note is there straight after construction, with no show() and no turn of the event loop.
    KanbanSection fremd(*projects, QStringLiteral("gibt-es-nicht"), [](const QUuid&) {}, {Status::geplant});
    EXPECT_TRUE(fremd.nichtGefunden());
}

} // namespace
} // namespace kx::test
