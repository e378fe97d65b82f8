/*
 * Drives the sheet that starts a process from a template, through its real widgets and against the
 * project and template stores inherited from the fixture. A test prepares the stores, builds the
 * sheet with sheet(), acts on it by mouse, keyboard or accessor, and then checks the widgets, the
 * stores or the state read back from disk. One sheet lives at a time in m_sheet, so a further call
 * of sheet() ends the one before. Where the day matters, the clock is fixed before the sheet is
 * built, because the offered start date is taken from it.
 */
#include "ProzessFixture.h"

#include "support/Sprache.h"

#include "base/Tageswechsel.h"

#include "ui/processes/ProzessStartenSheet.h"
#include "ui/processes/ProzessvorlageKarte.h"
#include "ui/processes/ProzessVorlagenZeile.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ProzessStartenSheetTest : public ProzessFixture {
protected:
    // The new sheet is built before the assignment destroys the old one. References and row
    // pointers from an earlier call dangle afterwards, so a test must finish with one sheet before
    // asking for the next.
    ProzessStartenSheet& sheet(const QString& projectId)
    {
        m_sheet = std::make_unique<ProzessStartenSheet>(*projekte, *personen, projectId);
        m_sheet->show();
        return *m_sheet;
    }
    // Names in the order of the rows, headed by no category. It reads m_sheet, so sheet() has to
    // be called first.
    QStringList namen() const
    {
        QStringList out;
        for (ProzessVorlagenZeile* z : m_sheet->zeilen())
            out << z->name();
        return out;
    }

    // Declared in the derived class, so it is destroyed before the inherited stores it was given
    // by reference.
    std::unique_ptr<ProzessStartenSheet> m_sheet;
};

// English counts a template's steps as one or many, in the sheet and on the
// template's card, as German does.
TEST_F(ProzessStartenSheetTest, StepCountsReadAsOneOrManyInEnglish)
{
    // Kept alive for the whole test, so that the sheet and both cards are built and read under it.
    const Englisch englisch;
    personen->setProzessvorlagen({vorlage(u"Eine"_s, ProzessKategorie::onboarding, {schritt(u"A"_s)}),
                                  vorlage(u"Zwei"_s, ProzessKategorie::onboarding, {schritt(u"A"_s), schritt(u"B"_s)})});
    ProzessStartenSheet& s = sheet(projektMit({}));
    // Asserted, not expected: the lines below index both rows.
    ASSERT_EQ(s.zeilen().size(), 2u);
    EXPECT_TRUE(s.zeilen()[0]->detail().endsWith(u" · 1 step"_s)) << s.zeilen()[0]->detail().toStdString();
    EXPECT_TRUE(s.zeilen()[1]->detail().endsWith(u" · 2 steps"_s)) << s.zeilen()[1]->detail().toStdString();

    // Both templates share one category, so index 0 and 1 mean the same template in the pool as in
    // the sheet's rows.
    for (const auto& [nr, text] : {std::pair{0, u"1 step"_s}, std::pair{1, u"2 steps"_s}}) {
        ProzessvorlageKarte karte(*personen, personen->prozessvorlagen()[std::size_t(nr)]);
        EXPECT_EQ(teil<QLabel>(&karte, "vorlageAnzahl")->text(), text);
    }
}

TEST_F(ProzessStartenSheetTest, TemplatesAreGroupedByCategoryAndStartNeedsAChoice)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(15, 45)));
    // The pool order is mixed on purpose. By pool index the rows come out as 2, 4, 3, 0, 1: the
    // categories are put in order, while the two onboarding templates keep their order in the
    // pool.
    personen->setProzessvorlagen({
        vorlage(u"Gate 1"_s, ProzessKategorie::review),
        vorlage(u"Sonst"_s, ProzessKategorie::sonstiges),
        vorlage(u"Onboarding A"_s, ProzessKategorie::onboarding, {schritt(u"Einer"_s)}),
        vorlage(u"Kickoff"_s, ProzessKategorie::vorbereitung),
        vorlage(u"Onboarding B"_s, ProzessKategorie::onboarding),
    });
    ProzessStartenSheet& s = sheet(projektMit({}));
    EXPECT_EQ(namen(), (QStringList{u"Onboarding A"_s, u"Onboarding B"_s, u"Kickoff"_s, u"Gate 1"_s, u"Sonst"_s}));
    EXPECT_EQ(s.zeilen()[0]->detail(), u"Onboarding · 1 Schritt"_s);
    EXPECT_EQ(s.zeilen()[3]->detail(), u"Review / Gate · 0 Schritte"_s);
    EXPECT_EQ(s.startDatum()->date(), QDate(2026, 3, 10));
    EXPECT_FALSE(s.startenKnopf()->isEnabled());
    EXPECT_TRUE(s.abbrechenKnopf()->isVisible());

    // Row 2 is "Kickoff", which stands at index 3 in the pool. The check on auswahl() therefore
    // shows that the choice is the template's id and not the row's position.
    QTest::mouseClick(s.zeilen()[2], Qt::LeftButton);
    EXPECT_TRUE(s.startenKnopf()->isEnabled());
    EXPECT_TRUE(s.zeilen()[2]->gewaehlt());
    QTest::mouseClick(s.zeilen()[2], Qt::LeftButton);
    EXPECT_TRUE(s.zeilen()[2]->gewaehlt()) << "a second click keeps the choice";
    EXPECT_EQ(s.auswahl(), personen->prozessvorlagen()[3].id);

    s.abbrechenKnopf()->click();
    EXPECT_FALSE(s.isVisible());
}

// Open over midnight, or when the clock jumps: the start a fresh sheet would
// offer, unless another day was chosen; a start being typed is not taken away.
TEST_F(ProzessStartenSheetTest, TheOfferedStartFollowsTheNewDayAChosenOneStays)
{
    const QDate abend(2026, 3, 9);
    const struct {
        const char* fall;
        QDateTime spaeter;
        // Empty means the date field is left as offered; a value is entered before the clock
        // moves.
        std::optional<QDate> gewaehlt;
        QDate erwartet;
    } faelle[] = {
        {"midnight", QDateTime(abend.addDays(1), QTime(0, 0, 2)), std::nullopt, abend.addDays(1)},
        {"woken two days later", QDateTime(abend.addDays(2), QTime(9, 0)), std::nullopt, abend.addDays(2)},
        {"clock set back", QDateTime(abend.addDays(-1), QTime(23, 0)), std::nullopt, abend.addDays(-1)},
        {"another day chosen", QDateTime(abend.addDays(1), QTime(0, 0, 2)), QDate(2026, 3, 20), QDate(2026, 3, 20)},
    };
    const QString id = projektMit({});
    for (const auto& f : faelle) {
        // Puts the day back to the evening of 9 March before the sheet is built. Without it the
        // later day of the case before would still be in force, and the sheet would open with that
        // one.
        Clock::setFixed(QDateTime(abend, QTime(23, 59, 57)));
        Tageswechsel::programm().pruefen();
        ProzessStartenSheet& s = sheet(id);
        if (f.gewaehlt)
            s.startDatum()->setDate(*f.gewaehlt);
        // The clock alone tells nobody. pruefen() makes the day change noticed, and the open sheet
        // is expected to have followed by the time it returns.
        Clock::setFixed(f.spaeter);
        Tageswechsel::programm().pruefen();
        EXPECT_EQ(s.startDatum()->date(), f.erwartet) << f.fall;
    }

    Clock::setFixed(QDateTime(abend, QTime(23, 59, 57)));
    Tageswechsel::programm().pruefen();
    ProzessStartenSheet& s = sheet(id);
    // A widget gets the keyboard focus only in an active window, and the rest of the test depends
    // on the date field really having it.
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.startDatum()->setFocus();
    ASSERT_TRUE(s.startDatum()->hasFocus());
    Clock::setFixed(QDateTime(abend.addDays(1), QTime(0, 0, 2)));
    Tageswechsel::programm().pruefen();
    EXPECT_EQ(s.startDatum()->date(), abend) << "not set while the user is in it";
    // Leaving the field releases the held-back day. The wait allows for the date being set later
    // from the event loop.
    s.startenKnopf()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.startDatum()->date() == abend.addDays(1); })) << "set when left untouched";
}

TEST_F(ProzessStartenSheetTest, StartingCopiesTheStepsFromTheStartOfTheDayToTheFront)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(15, 45)));
    // The second argument is the number of days after the start: 0 falls on the start itself, 3
    // three days later, and a step without one gets no due date.
    const Prozessvorlage v = vorlage(u"Kickoff"_s, ProzessKategorie::vorbereitung,
                                     {schritt(u"Sofort"_s, 0), schritt(u"Später"_s, 3), schritt(u"Offen"_s)});
    personen->setProzessvorlagen({v});
    // Written out first, so that poolVorher read from disk already holds the template.
    personen->save();
    const ProzessInstanz alt = instanz(u"Alt"_s);
    const QString id = projektMit({alt});
    // Taken after the project was stored, so the later + 1 counts the start alone.
    const qint64 zaehler = projekte->changeCounter();
    const auto poolVorher = poolAufPlatte();

    ProzessStartenSheet& s = sheet(id);
    // Differs from the clock's 1 March. Due dates of 10 and 13 March (10 + 3) can thus come only
    // from the chosen day.
    s.startDatum()->setDate(QDate(2026, 3, 10));
    s.waehle(v.id);
    // Sent to the sheet itself, not to a button or a row.
    QTest::keyClick(&s, Qt::Key_Return);

    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    const Project p = aufPlatte(id);
    EXPECT_TRUE(p.syncDirty);
    ASSERT_EQ(p.prozesse.size(), 2u);
    EXPECT_EQ(p.prozesse[1].id, alt.id);
    const ProzessInstanz& neu = p.prozesse[0];
    EXPECT_EQ(neu.name, u"Kickoff"_s);
    EXPECT_EQ(neu.vorlageId, v.id);
    EXPECT_FALSE(neu.abgeschlossen);
    // Midnight of the given March day. The clock stands at 15:45, so a time of day carried over
    // into the start or a due date would fail the comparison.
    const auto tag = [](int d) { return Date::fromDateTime(QDateTime(QDate(2026, 3, d), QTime(0, 0))); };
    EXPECT_EQ(neu.gestartetAm, tag(10));
    ASSERT_EQ(neu.punkte.size(), 3u);
    EXPECT_EQ(neu.punkte[0].faellig, tag(10));
    EXPECT_EQ(neu.punkte[1].faellig, tag(13));
    EXPECT_FALSE(neu.punkte[2].faellig.has_value());
    EXPECT_TRUE(p.aufgaben.empty());
    EXPECT_EQ(poolAufPlatte(), poolVorher) << "the pool is not touched";
}

// Return on the template the keyboard is on starts that one, also when
// another was chosen by a click before.
TEST_F(ProzessStartenSheetTest, ReturnOnAFocusedTemplateStartsThatTemplate)
{
    personen->setProzessvorlagen({vorlage(u"Kickoff"_s, ProzessKategorie::vorbereitung),
                                  vorlage(u"Gate 1"_s, ProzessKategorie::review)});
    const QString id = projektMit({});
    ProzessStartenSheet& s = sheet(id);
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    ASSERT_EQ(namen(), (QStringList{u"Kickoff"_s, u"Gate 1"_s}));
    QTest::mouseClick(s.zeilen()[0], Qt::LeftButton);
    ASSERT_TRUE(s.zeilen()[0]->gewaehlt());
    // Focus and choice now differ: row 0 is chosen, row 1 has the keyboard. Return has to follow
    // the focus.
    s.zeilen()[1]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(s.zeilen()[1]->hasFocus());
    QTest::keyClick(s.zeilen()[1], Qt::Key_Return);
    EXPECT_FALSE(s.isVisible());
    const Project p = aufPlatte(id);
    ASSERT_EQ(p.prozesse.size(), 1u);
    EXPECT_EQ(p.prozesse[0].name, u"Gate 1"_s);
}

TEST_F(ProzessStartenSheetTest, NothingHappensWhenTheTemplateOrTheProjectIsGone)
{
    const Prozessvorlage v = vorlage(u"Kickoff"_s, ProzessKategorie::vorbereitung);
    personen->setProzessvorlagen({v, vorlage(u"Rest"_s, ProzessKategorie::abschluss)});
    const QString id = projektMit({});
    ProzessStartenSheet& s = sheet(id);
    s.waehle(v.id);
    // Takes the chosen template out of the pool behind the open sheet's back, leaving "Rest"
    // alone.
    personen->setProzessvorlagen({personen->prozessvorlagen()[1]});
    const qint64 zaehler = projekte->changeCounter();
    // click() does nothing on a disabled button, so the test holds whether the sheet disables the
    // button or ignores the start.
    s.startenKnopf()->click();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(projekte->changeCounter(), zaehler);

    // Replaces the first sheet, so s must not be used from here on. No project was made under this
    // id.
    ProzessStartenSheet& ohneProjekt = sheet(u"weg"_s);
    ohneProjekt.waehle(personen->prozessvorlagen()[0].id);
    ohneProjekt.startenKnopf()->click();
    EXPECT_TRUE(ohneProjekt.isVisible());
    EXPECT_EQ(projekte->changeCounter(), zaehler);
}

TEST_F(ProzessStartenSheetTest, AnEmptyPoolOffersTheStandardTemplatesWithoutACancelButton)
{
    ProzessStartenSheet& s = sheet(projektMit({}));
    EXPECT_TRUE(s.zeigtLeer());
    EXPECT_FALSE(s.abbrechenKnopf()->isVisible());
    EXPECT_TRUE(s.ladenKnopf()->isVisible());
    // Loading fills the rows in the open sheet and stores the four templates, but chooses none, so
    // starting stays disabled.
    s.ladenKnopf()->click();
    EXPECT_FALSE(s.zeigtLeer());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(namen(), (QStringList{u"Projekt-Onboarding"_s, u"Kickoff-Vorbereitung"_s, u"Gate-/Phasen-Review"_s,
                                    u"Projektabschluss"_s}));
    EXPECT_FALSE(s.auswahl().has_value());
    EXPECT_FALSE(s.startenKnopf()->isEnabled());
    EXPECT_EQ(poolAufPlatte().prozessvorlagen.size(), 4u);

    // Escape still closes the empty sheet.
    ProzessStartenSheet& leer = sheet(projektMit({}));
    // The pool holds the four loaded templates when this sheet is built. Emptying it now checks
    // that an open sheet falls back to its empty state.
    personen->setProzessvorlagen({});
    ASSERT_TRUE(leer.zeigtLeer());
    QTest::keyClick(&leer, Qt::Key_Escape);
    EXPECT_FALSE(leer.isVisible());
}

} // namespace
} // namespace kx::test
