/*
 * Checks ZeitStartView, the panel in which a user picks a project and starts the time tracking.
 * The panel lists the newest projects and offers a search once there are six. A choice comes from
 * a click on a row or from the project id remembered in the user defaults, which the tests set
 * before they build the view. A start passes the project to the tracker zeit, and the tests then
 * read the stored run through laufAufPlatte. Tests that depend on keys going to the focused widget
 * first wait for an active window.
 */
#include "stores/SessionStore.h"
#include "ui/time/ZeitAnsichtFixture.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/time/ZeitHinweis.h"
#include "ui/time/ZeitStartView.h"
#include "ui/kit/ZeilenListe.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kx {
namespace {

using namespace test;

// Creates no project of its own, so each test decides how many the panel has to list. The number
// matters: five projects come without a search field, six with one.
class StartPanelTest : public ZeitAnsichtFixture {
protected:
    // Projects "P1" … "Pn", each a day newer than the one before.
    void projekteAnlegen(int anzahl)
    {
        // The day is padded to two digits, so i = 3 gives "2026-07-03 09:00". July has 31 days,
        // which limits how many projects this can create.
        for (int i = 1; i <= anzahl; ++i)
            projekt(QStringLiteral("P%1").arg(i), QStringLiteral("2026-07-%1 09:00").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData());
    }

    static std::vector<ZeitProjektRow*> zeilen(const ZeitStartView& v)
    {
        std::vector<ZeitProjektRow*> out;
        for (QWidget* z : v.findChild<ZeilenListe*>(QStringLiteral("projekte"))->zeilen())
            out.push_back(qobject_cast<ZeitProjektRow*>(z));
        return out;
    }

    // Uses the row's name(), which stays whole, and not the label, whose text may be cut with an
    // ellipsis.
    static QStringList namen(const ZeitStartView& v)
    {
        QStringList out;
        for (const auto* z : zeilen(v))
            out.append(z->name());
        return out;
    }
};

// A project row takes Tab and Space: reached with Tab it shows its focus,
// and loses the mark again with the focus.
TEST_F(StartPanelTest, ARowReachedWithTabShowsIt)
{
    projekteAnlegen(2);
    ZeitStartView v(umgebung());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ZeitProjektRow* erste = zeilen(v).front();
    ZeitProjektRow* zweite = zeilen(v).back();
    // A picture of the row without focus serves as the measure: with focus it has to differ, and
    // after Shift+Tab it has to be the same again.
    const QImage ohne = zweite->grab().toImage();
    erste->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(erste, Qt::Key_Tab);
    ASSERT_TRUE(zweite->hasFocus());
    EXPECT_NE(zweite->grab().toImage(), ohne) << "no mark of the focus";
    QTest::keyClick(zweite, Qt::Key_Backtab);
    ASSERT_TRUE(erste->hasFocus());
    EXPECT_EQ(zweite->grab().toImage(), ohne);
}

TEST_F(StartPanelTest, FiveProjectsListedWithoutSearchSixWithSearchAndNewestFirst)
{
    // Tests both sides of the limit. The call further down creates a second "P1" on the same date
    // as the first, so the total becomes six.
    projekteAnlegen(5);
    ZeitStartView fuenf(umgebung());
    EXPECT_TRUE(kind<QLineEdit>(fuenf, "suchfeld")->isHidden());
    EXPECT_EQ(namen(fuenf), (QStringList{"P5", "P4", "P3", "P2", "P1"}));

    projekteAnlegen(1); // a sixth, the oldest
    ZeitStartView sechs(umgebung());
    EXPECT_FALSE(kind<QLineEdit>(sechs, "suchfeld")->isHidden());
    // The sixth project brings the search field but no sixth row; without a search text the list
    // stops at the five newest.
    EXPECT_EQ(namen(sechs), (QStringList{"P5", "P4", "P3", "P2", "P1"}));
    // Nothing is remembered, so no project is chosen, and the button's text says what is missing.
    EXPECT_FALSE(kind<QPushButton>(sechs, "startKnopf")->isEnabled());
    EXPECT_EQ(kind<QPushButton>(sechs, "startKnopf")->text(), "Projekt wählen");
}

TEST_F(StartPanelTest, SearchFoldsCaseAndAccentsAndKeepsTheEightNewestMatches)
{
    projekt(QStringLiteral("Büroumzug"), "2026-06-01 09:00");
    projekt(QStringLiteral("Kantine"), "2026-06-02 09:00");
    for (int i = 1; i <= 10; ++i)
        projekt(QStringLiteral("Wartung %1").arg(i), QStringLiteral("2026-07-%1 09:00").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData());
    ZeitStartView v(umgebung());

    struct Fall {
        QString suche;
        QStringList treffer;
    };
    // Blanks around the text are ignored, and a search of blanks alone counts as none, which gives
    // the usual five newest. "wartung" matches ten projects, of which the eight newest stay, from
    // 10 down to 3.
    const std::vector<Fall> faelle{
        {"  BUROUMZUG\t", {"Büroumzug"}},
        {"kant", {"Kantine"}},
        {"   ", {"Wartung 10", "Wartung 9", "Wartung 8", "Wartung 7", "Wartung 6"}},
        {"wartung", {"Wartung 10", "Wartung 9", "Wartung 8", "Wartung 7", "Wartung 6", "Wartung 5", "Wartung 4", "Wartung 3"}},
        {"20260601", {}}, // the id is not searched
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.suche.toStdString());
        // All cases run through the same view, so each search also has to undo the result of the
        // one before.
        kind<QLineEdit>(v, "suchfeld")->setText(fall.suche);
        EXPECT_EQ(namen(v), fall.treffer);
        EXPECT_EQ(kind<QLabel>(v, "keinTreffer")->isHidden(), !fall.treffer.isEmpty());
    }
}

// Return on the row the keyboard is on starts that row's project, even
// when another one (the remembered one) was chosen before.
TEST_F(StartPanelTest, ReturnOnAFocusedRowStartsThatRowsProject)
{
    projekteAnlegen(3);
    // A view built for this one line supplies the id of the top row; the id is copied before the
    // view is gone.
    const QString erste = zeilen(ZeitStartView(umgebung())).front()->projektId();
    UserDefaults::shared().setString(QStringLiteral("zeitZuletztProjekt"), erste);
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(taste);
        ZeitStartView v(umgebung());
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ASSERT_EQ(v.gewaehlt(), erste);
        ZeitProjektRow* letzte = zeilen(v).back();
        ASSERT_NE(letzte->projektId(), erste);
        // The focus moves without a click, so the remembered project is still the chosen one when
        // the key arrives.
        letzte->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(letzte->hasFocus());
        const QString id = letzte->projektId();
        // Qt reports the Enter key of the number pad as Key_Enter with the keypad modifier, unlike
        // the main Return key.
        QTest::keyClick(letzte, taste, taste == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_TRUE(zeit->laeuft());
        ASSERT_TRUE(laufAufPlatte());
        EXPECT_EQ(laufAufPlatte()->projektId.toStdString(), id.toStdString());
        // Ends the run so that the second key starts from an idle tracker. The start has also
        // replaced the remembered project, so that is set back for the next view.
        zeit->verwerfen();
        UserDefaults::shared().setString(QStringLiteral("zeitZuletztProjekt"), erste);
    }
}

TEST_F(StartPanelTest, RememberedProjectIsChosenAndAClickOnTheChosenRowWithdrawsIt)
{
    // Six newer projects push this one out of the five rows, so it can be chosen only by being
    // remembered.
    const Project alt = projekt(QStringLiteral("Altprojekt"), "2026-01-01 09:00");
    projekteAnlegen(6);
    UserDefaults::shared().setString(QStringLiteral("zeitZuletztProjekt"), alt.id);
    ZeitStartView v(umgebung());
    v.show();
    EXPECT_EQ(v.gewaehlt(), alt.id);
    EXPECT_TRUE(kind<QPushButton>(v, "startKnopf")->isEnabled());
    EXPECT_EQ(kind<QPushButton>(v, "startKnopf")->text(), "Erfassung starten");
    for (const auto* z : zeilen(v))
        EXPECT_FALSE(z->gewaehlt()) << "the remembered project is not among the rows";

    const QString zweite = zeilen(v)[1]->projektId();
    // The first click moves the choice from the remembered project to this row; the second one on
    // the same row takes it back and leaves no choice at all.
    QTest::mouseClick(zeilen(v)[1], Qt::LeftButton);
    EXPECT_EQ(v.gewaehlt(), zweite);
    ASSERT_TRUE(zeilen(v)[1]->gewaehlt());
    QTest::mouseClick(zeilen(v)[1], Qt::LeftButton);
    EXPECT_EQ(v.gewaehlt(), std::nullopt);
    EXPECT_EQ(kind<QPushButton>(v, "startKnopf")->text(), "Projekt wählen");
    QTest::keyClick(&v, Qt::Key_Return);
    EXPECT_FALSE(zeit->laeuft()) << "Return does nothing without a choice";

    // A forgotten project chooses nothing.
    UserDefaults::shared().setString(QStringLiteral("zeitZuletztProjekt"), QStringLiteral("19990101-000000"));
    ZeitStartView weg(umgebung());
    EXPECT_EQ(weg.gewaehlt(), std::nullopt);
}

TEST_F(StartPanelTest, ANewerProjectKeepsTheRowsAndTheChoiceAndFocusStayWithTheirProject)
{
    projekteAnlegen(3);
    ZeitStartView v(umgebung());
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    const std::vector<ZeitProjektRow*> vorher = zeilen(v);
    ASSERT_EQ(namen(v), (QStringList{"P3", "P2", "P1"}));
    // Row 1 is "P2". It gets both the choice and the focus, and both have to move with it when a
    // row is inserted above.
    QTest::mouseClick(vorher[1], Qt::LeftButton);
    vorher[1]->setFocus();

    // A newer project arrives and the oldest gets hours in its inbox.
    projekt(QStringLiteral("P4"), "2026-07-04 09:00");
    imEingang(vorher[2]->projektId(), eintrag(2.0, Date::now()));
    // Pending events run first, so that an update of the list the view has put off is done before
    // the rows are read.
    QCoreApplication::processEvents();
    const std::vector<ZeitProjektRow*> nachher = zeilen(v);
    ASSERT_EQ(namen(v), (QStringList{"P4", "P3", "P2", "P1"}));
    // Compares pointers: the three old rows have to be the same widgets, each one place further
    // down.
    EXPECT_EQ(std::vector(nachher.begin() + 1, nachher.end()), vorher) << "the rows of the three stay";
    EXPECT_EQ(nachher[3]->offenText(), "2,00 h offen");
    EXPECT_TRUE(nachher[2]->hasFocus());
    for (const ZeitProjektRow* z : nachher)
        EXPECT_EQ(z->gewaehlt(), z->name() == "P2") << z->name().toStdString();
    EXPECT_EQ(v.gewaehlt(), vorher[1]->projektId());
}

TEST_F(StartPanelTest, StartWritesTheRunAndTheSettingAndADeletedChoiceStartsNothing)
{
    const Project web = projekt(QStringLiteral("Website"), "2026-07-02 09:00");
    const Project weg = projekt(QStringLiteral("Intranet"), "2026-07-01 09:00");
    imEingang(web.id, eintrag(1.0, Date::now()));
    imEingang(web.id, eintrag(1.5, Date::now()));
    ZeitStartView v(umgebung());
    ASSERT_EQ(zeilen(v).size(), 2u);
    // The open hours are the sum of the project's inbox, here 1.0 + 1.5. A project without any
    // shows an empty text instead of zero.
    EXPECT_EQ(zeilen(v)[0]->offenText(), "2,50 h offen");
    EXPECT_EQ(zeilen(v)[1]->offenText(), "");
    EXPECT_FALSE(kind<QWidget>(v, "personHinweis")->isHidden()) << "no account: the hint shows";

    // The chosen project vanishes before the start: nothing happens.
    v.waehle(weg.id);
    SessionStore sitzungen;
    projekte->remove(*projekte->project(weg.id), sitzungen);
    // The view is never shown in this test, so isVisibleTo asks whether the label would be visible
    // if it were. The deletion alone brings no message; that comes with the attempt to start.
    EXPECT_FALSE(kind<QLabel>(v, "projektWeg")->isVisibleTo(&v));
    v.starten();
    EXPECT_FALSE(zeit->laeuft());
    // The choice stays after the failed start, and the button stays on. The next choice is what
    // removes the message.
    EXPECT_EQ(v.gewaehlt(), weg.id);
    EXPECT_TRUE(kind<QPushButton>(v, "startKnopf")->isEnabled());
    EXPECT_TRUE(kind<QLabel>(v, "projektWeg")->isVisibleTo(&v)) << "the start that did nothing says why";
    EXPECT_TRUE(kind<QLabel>(v, "projektWeg")->text().contains(QStringLiteral("gelöscht")));

    v.waehle(web.id);
    EXPECT_FALSE(kind<QLabel>(v, "projektWeg")->isVisibleTo(&v));
    const qint64 zaehler = projekte->changeCounter();
    QTest::keyClick(&v, Qt::Key_Return);
    ASSERT_TRUE(zeit->laeuft());
    ASSERT_TRUE(laufAufPlatte());
    const ZeitLauf lauf = *laufAufPlatte();
    EXPECT_EQ(lauf.projektId, web.id);
    EXPECT_EQ(lauf.projektName, "Website");
    EXPECT_EQ(lauf.aufgabeId, std::nullopt);
    // The run begins with one open section that starts now and has no end yet. The exact
    // comparison relies on the fixture's clock standing still between the start and this line.
    EXPECT_EQ(lauf.abschnitte, (std::vector<Zeitlogik::Abschnitt>{{Date::now(), std::nullopt}}));
    EXPECT_TRUE(lauf.notiz.isEmpty());
    EXPECT_TRUE(lauf.fakturierbar);
    EXPECT_EQ(lauf.abrechnungsartId, std::nullopt);
    EXPECT_EQ(lauf.zuletztGesehen, std::nullopt);
    EXPECT_EQ(UserDefaults::shared().stringValue(QStringLiteral("zeitZuletztProjekt")), web.id);
    // The started project is remembered in the user defaults, but the panel itself gives up its
    // choice.
    EXPECT_EQ(v.gewaehlt(), std::nullopt);
    EXPECT_EQ(projekte->changeCounter(), zaehler) << "a start changes no project";
}

// The search field goes with the sixth project, but not while the user types
// in it: it stays with its text and the keyboard, and goes once left.
TEST_F(StartPanelTest, TheSearchBeingTypedStaysWhenADeletionLeavesFiveProjects)
{
    projekteAnlegen(6);
    ZeitStartView v(umgebung());
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    auto* suche = kind<QLineEdit>(v, "suchfeld");
    ASSERT_TRUE(suche->isVisible());
    QTest::mouseClick(suche, Qt::LeftButton);
    // "P" matches all six projects, so this search narrows nothing yet; the "2" typed after the
    // deletion does.
    QTest::keyClicks(suche, QStringLiteral("P"));

    SessionStore sitzungen;
    projekte->remove(projekte->projects().front(), sitzungen);
    QCoreApplication::processEvents();
    // With five projects left the field would normally be hidden. Hiding it now would take the
    // text and the keyboard from the user in the middle of a word.
    EXPECT_TRUE(suche->isVisible());
    EXPECT_TRUE(suche->hasFocus());
    QTest::keyClicks(suche, QStringLiteral("2"));
    EXPECT_EQ(namen(v), QStringList{"P2"}) << "the search still filters";

    QTest::keyClick(suche, Qt::Key_Tab);
    // The field may disappear only some time after the focus has left it, hence the wait.
    EXPECT_TRUE(warteBis([&] { return suche->isHidden(); }, 2000));
    EXPECT_EQ(namen(v).size(), 5) << "five projects: all listed, no search applies";
}

// In the narrow panel a long name gives way to the open hours beside it in
// each language: cut with "…" and whole in its tool tip.
TEST_F(StartPanelTest, ALongNameIsCutWithItsToolTipAndTheOpenHoursStayWhole)
{
    const QString lang = QStringLiteral("Cloud-Migration Rechenzentrum Nord mit Netzumbau und Speicherumzug");
    const Project p = projekt(lang);
    // Filled by hand, since only the id and the hours matter here: 12.5 hours make the text beside
    // the name wide enough to compete for room.
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.stunden = 12.5;
    imEingang(p.id, t);
    for (const bool englisch : {false, true}) {
        std::optional<Englisch> sprache;
        if (englisch)
            sprache.emplace();
        ZeitStartView v(umgebung());
        // The fixed width forces the conflict between name and hours; in a wide window both would
        // fit and nothing would be cut.
        v.setFixedWidth(320);
        v.show();
        // An exposed window is enough, because the test reads the layout and sends no keys.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        ASSERT_EQ(zeilen(v).size(), 1u);
        const ZeitProjektRow* zeile = zeilen(v).front();
        const auto* name = kind<QLabel>(zeile, "projektName");
        const auto* offen = kind<QLabel>(zeile, "offeneStunden");
        EXPECT_EQ(zeile->name(), lang);
        EXPECT_TRUE(name->text().endsWith(u'…')) << name->text().toStdString();
        // Without its last character, the ellipsis, the shown text has to be the beginning of the
        // name, which means it was cut at the end and not in the middle.
        EXPECT_TRUE(lang.startsWith(name->text().chopped(1))) << name->text().toStdString();
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->contentsRect().width());
        EXPECT_EQ(name->toolTip().toStdString(), lang.toStdString());
        // The hours have to fit into their label without being cut, and the label itself has to
        // end inside the row.
        EXPECT_LE(offen->fontMetrics().horizontalAdvance(offen->text()), offen->contentsRect().width())
            << offen->text().toStdString() << ", English: " << englisch;
        EXPECT_LE(offen->geometry().right(), zeile->contentsRect().right());
    }
}

TEST_F(StartPanelTest, LinkedPersonHidesTheHint)
{
    projekt(QStringLiteral("Website"));
    ZeitStartView v(umgebung());
    EXPECT_FALSE(kind<QWidget>(v, "personHinweis")->isHidden());
    // The account is linked while the view exists, so the hint has to disappear without the panel
    // being built again.
    anmelden();
    EXPECT_TRUE(kind<QWidget>(v, "personHinweis")->isHidden());
}

} // namespace
} // namespace kx
