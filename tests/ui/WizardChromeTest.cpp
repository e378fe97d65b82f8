/*
 * Clicks and types through a wizard dialog and checks which buttons, step marks and results
 * follow. Most tests use a small holder that builds one label page per step and counts calls of
 * the finishing action, whose answer decides whether the dialog closes. The last test builds its
 * own dialog around a date field, to show that text which is no date blocks both moving on and
 * finishing.
 */
#include "ui/kit/DatumFeld.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/WizardChrome.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kx;
using M = WizardChrome::Marke;

namespace {

// The state of each mark is read from its dynamic property "marke" and cast to the enum. A mark
// without that property would read as 0 and pass for whichever state has that value.
std::vector<M> marken(const WizardChrome& w)
{
    std::vector<M> liste;
    for (const QWidget* m : w.schrittMarken())
        liste.push_back(M(m->property("marke").toInt()));
    return liste;
}

// The finishing action captures this, so the holder has to outlive every use of chrome. The
// counter and the answer are declared before chrome and are thus initialised before the dialog is
// built.
struct Wizard {
    int abschluesse = 0;
    bool genommen = true; // what the finishing action answers
    WizardChrome chrome;

    explicit Wizard(QStringList schritte, QString untertitel = QStringLiteral("Gate 2"))
        : chrome({.titel = QStringLiteral("Gate abschließen"), .untertitel = untertitel, .icon = QStringLiteral("signpost.right"),
                  .schritte = schritte, .abschlussTitel = QStringLiteral("Abschließen")},
                 [this] {
                     // Counted before the answer is given, so refused attempts count as well.
                     ++abschluesse;
                     return genommen;
                 })
    {
        for (const QString& s : schritte)
            chrome.addSeite(new QLabel(s));
        // Without this the isVisible checks would be false for every button, since a child of a
        // hidden window is not visible.
        chrome.show();
    }
};

} // namespace

TEST(WizardChrome, ThreeStepsFromFirstToLast)
{
    Wizard w({"Kriterien", "Entscheidung", "Wirkung"});
    WizardChrome& c = w.chrome;
    EXPECT_EQ(marken(c), (std::vector<M>{M::aktuell, M::offen, M::offen}));
    EXPECT_FALSE(c.zurueckKnopf()->isVisible());
    EXPECT_TRUE(c.weiterKnopf()->isVisible());
    EXPECT_FALSE(c.abschlussKnopf()->isVisible());
    // A QPointer turns null when its widget is deleted. A rebuilt mark therefore fails the
    // comparison below even if it lands at the address of the old one.
    std::vector<QPointer<QWidget>> vorher;
    for (QWidget* m : c.schrittMarken())
        vorher.emplace_back(m);

    QTest::mouseClick(c.weiterKnopf(), Qt::LeftButton);
    QTest::mouseClick(c.weiterKnopf(), Qt::LeftButton);
    EXPECT_EQ(c.index(), 2);
    EXPECT_EQ(marken(c), (std::vector<M>{M::erledigt, M::erledigt, M::aktuell}));
    // Moving on changes the marks in place.
    ASSERT_EQ(c.schrittMarken().size(), qsizetype(vorher.size()));
    for (std::size_t i = 0; i < vorher.size(); ++i)
        EXPECT_EQ(c.schrittMarken()[qsizetype(i)], vorher[i].data()) << i;
    EXPECT_TRUE(c.zurueckKnopf()->isVisible());
    EXPECT_FALSE(c.weiterKnopf()->isVisible()) << "never Weiter and the finish button together";
    EXPECT_TRUE(c.abschlussKnopf()->isVisible());

    QTest::mouseClick(c.zurueckKnopf(), Qt::LeftButton);
    EXPECT_EQ(c.index(), 1);
    EXPECT_EQ(w.abschluesse, 0);
}

TEST(WizardChrome, TheTitleStandsApartFromItsSymbol)
{
    Wizard w({"Kriterien"});
    // Lets the layout place the header; before that the positions mean nothing.
    QApplication::processEvents();
    const auto* symbol = w.chrome.findChild<QLabel*>(QStringLiteral("titelSymbol"));
    const auto* titel = w.chrome.findChild<QWidget*>(QStringLiteral("titel"));
    ASSERT_TRUE(symbol && titel);
    // The gap runs from the symbol's right edge to the title's left: a symbol at 20 with width 24
    // and a title at 52 leave 8.
    EXPECT_GE(titel->x() - (symbol->x() + symbol->width()), Kit::space::row);
}

TEST(WizardChrome, SingleStepFinishesOnceAndCloses)
{
    Wizard w({"Bestätigen"}, QString());
    EXPECT_EQ(w.chrome.kopfZeilen(), QStringList{"Gate abschließen"}) << "no subtitle line";
    EXPECT_FALSE(w.chrome.zurueckKnopf()->isVisible());
    // A single step is first and last at once, so it offers the finish button and no way back.
    ASSERT_TRUE(w.chrome.abschlussKnopf()->isVisible());
    QTest::mouseClick(w.chrome.abschlussKnopf(), Qt::LeftButton);
    EXPECT_EQ(w.abschluesse, 1);
    EXPECT_FALSE(w.chrome.isVisible());
    EXPECT_EQ(w.chrome.result(), QDialog::Accepted);
}

// What the store did not take must not vanish with the wizard: it stays open
// until a finish is taken (or the user cancels).
TEST(WizardChrome, AFinishThatWasNotTakenKeepsTheWizardOpen)
{
    Wizard w({"Bestätigen"}, QString());
    w.genommen = false;
    QTest::mouseClick(w.chrome.abschlussKnopf(), Qt::LeftButton);
    EXPECT_EQ(w.abschluesse, 1);
    EXPECT_TRUE(w.chrome.isVisible());
    w.genommen = true;
    QTest::mouseClick(w.chrome.abschlussKnopf(), Qt::LeftButton);
    EXPECT_EQ(w.abschluesse, 2);
    EXPECT_FALSE(w.chrome.isVisible());
    EXPECT_EQ(w.chrome.result(), QDialog::Accepted);
}

TEST(WizardChrome, DisabledStepsIgnoreReturnButEscapeAndBackWork)
{
    Wizard w({"A", "B", "C"});
    WizardChrome& c = w.chrome;
    QTest::mouseClick(c.weiterKnopf(), Qt::LeftButton);
    c.setWeiterMoeglich(false);
    EXPECT_FALSE(c.weiterKnopf()->isEnabled());
    // The key goes to the dialog and not to a button, as when Return is pressed elsewhere on the
    // page.
    QTest::keyClick(&c, Qt::Key_Return);
    EXPECT_EQ(c.index(), 1);
    QTest::mouseClick(c.zurueckKnopf(), Qt::LeftButton);
    EXPECT_EQ(c.index(), 0) << "going back needs no permission";

    // Given back at step 0, the permission lets the two presses of Return lead from 0 over 1 to 2.
    c.setWeiterMoeglich(true);
    QTest::keyClick(&c, Qt::Key_Return);
    QTest::keyClick(&c, Qt::Key_Return);
    EXPECT_EQ(c.index(), 2);
    c.setAbschlussMoeglich(false);
    QTest::keyClick(&c, Qt::Key_Return);
    QTest::mouseClick(c.abschlussKnopf(), Qt::LeftButton);
    EXPECT_EQ(w.abschluesse, 0);

    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(c.result(), QDialog::Rejected);
    EXPECT_EQ(w.abschluesse, 0);
}

TEST(WizardChrome, EffectListShowsHeadingAndLines)
{
    WizardWirkung leer({});
    EXPECT_TRUE(leer.zeilen().isEmpty());
    const QList<QLabel*> labels = leer.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "Wirkung");
    WizardWirkung zwei({QStringLiteral("Gate 2 wird geschlossen"), QStringLiteral("3 Aufgaben wandern")});
    EXPECT_EQ(zwei.findChildren<QLabel*>().size(), 5); // heading, two arrows, two lines
}

TEST(WizardChrome, LongSubtitleEndsInAnEllipsisWithTheWholeTextAsToolTip)
{
    // 8 + 12 * 28 = 344 characters, far too long for the header line.
    const QString lang = QStringLiteral("Projekt ") + QStringLiteral("mit einem sehr langen Namen ").repeated(12);
    Wizard w({"Bestätigen"}, lang);
    auto* zeile = w.chrome.findChild<GekuerzteZeile*>(QStringLiteral("untertitel"));
    ASSERT_TRUE(zeile);
    EXPECT_TRUE(zeile->text().endsWith(u'…')) << zeile->text().toStdString();
    EXPECT_LE(zeile->geometry().right(), w.chrome.width());
    EXPECT_EQ(zeile->toolTip(), lang);
    // The shortening touches just the drawn line: kopfZeilen still gives the full subtitle.
    EXPECT_EQ(w.chrome.kopfZeilen(), (QStringList{"Gate abschließen", lang}));
}

// A step whose date field holds typed text that does not read neither moves
// on nor finishes, by click or Return: the field gets its text, message and
// the keyboard back.
TEST(WizardChrome, TypedTextThatDoesNotReadHoldsBothNextAndFinish)
{
    for (const bool letzter : {false, true}) {
        SCOPED_TRACE(letzter);
        int abschluesse = 0;
        const QStringList schritte = letzter ? QStringList{"Datum"} : QStringList{"Datum", "Wirkung"};
        // This action would accept at once, so a finish that slips through raises the counter and
        // closes the dialog, and both checks below notice it.
        WizardChrome c({.titel = QStringLiteral("Gate"), .untertitel = {}, .icon = QStringLiteral("signpost.right"),
                        .schritte = schritte, .abschlussTitel = QStringLiteral("Abschließen")},
                       [&] { return ++abschluesse > 0; });
        auto* seite = new QWidget;
        auto* feld = new DatumFeld(Uebernahme::ganz, seite);
        (new QVBoxLayout(seite))->addWidget(feld);
        feld->setDate(QDate(2027, 1, 21));
        c.addSeite(seite);
        if (!letzter)
            c.addSeite(new QLabel(QStringLiteral("Wirkung")));
        c.show();
        c.activateWindow();
        // A widget has the keyboard focus only while its window is active, so the hasFocus checks
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
        QPushButton* knopf = letzter ? c.abschlussKnopf() : c.weiterKnopf();
        // Both ways run in the same dialog, so the Return pass begins with the refused text and
        // message of the click pass still there.
        for (const bool perReturn : {false, true}) {
            SCOPED_TRACE(perReturn);
            feld->setFocus();
            // Selects the whole content, so that the typed text replaces it.
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            // The form is right but February has no 31st, so the text cannot become a date.
            QTest::keyClicks(feld, QStringLiteral("31.02.27"));
            knopf->setFocus(Qt::TabFocusReason); // the press of a click, or Tab, leaves the field
            ASSERT_FALSE(feld->hasFocus());
            ASSERT_EQ(feld->findChild<QLineEdit*>()->text(), QStringLiteral("21.01.27")) << "left, it shows its date";
            if (perReturn)
                QTest::keyClick(&c, Qt::Key_Return);
            else
                QTest::mouseClick(knopf, Qt::LeftButton);
            EXPECT_EQ(abschluesse, 0);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(marken(c).front(), M::aktuell);
            EXPECT_EQ(feld->findChild<QLineEdit*>()->text(), QStringLiteral("31.02.27"));
            EXPECT_FALSE(FeldHinweis::text(feld).isEmpty());
            EXPECT_TRUE(feld->hasFocus());
            // The refused text never became the value: the field keeps the date set at the start,
            // though it shows the typed text again.
            EXPECT_EQ(feld->date(), QDate(2027, 1, 21));
        }
    }
}
