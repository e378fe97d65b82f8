/*
 * Tests one editable time entry row on its own, with no store behind it. The fixture holds a
 * single entry; the row reads it through one callback and hands back a whole changed copy through
 * another, which overwrites the entry and counts the write. The tests mostly prepare the entry,
 * build a row, work its child widgets by object name, then compare the entry, the shown text and
 * the counters. The callbacks capture the fixture, so a row must not outlive it; each one here is
 * local to its test.
 */
#include "support/Kind.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/time/TaetigkeitZeile.h"
#include "time/ZeitTestHilfe.h"
#include "support/TestEnvironment.h"
#include "ui/time/ZeitAnsichtFixture.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace test;

// A row over an entry held by the test, counting the writes it receives.
class ZeileTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The question's state is reached through static calls and so outlives a test. Resetting
        // it on both sides keeps a prepared answer from reaching the next test.
        ModalQuestion::reset();
        ich = person(QStringLiteral("Anna Berg"));
        ben = person(QStringLiteral("Ben Kurz"));
        eintrag.id = QUuid::createUuid();
        eintrag.datum = ortszeit("2026-07-29 14:00");
        // The entry starts with no person set. The 14:00 above matters as well: the date tests
        // change the day and expect that time to survive.
        eintrag.stunden = 1.5;
    }
    void TearDown() override
    {
        ModalQuestion::reset();
        IsolatedTest::TearDown();
    }

    static Person person(const QString& name)
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        return p;
    }

    // The getter returns a copy and the setter replaces the entry as a whole, so a change made in
    // two steps shows up as two counted writes. Left out, anhang is an empty function, and the row
    // then has no attach button.
    std::unique_ptr<TaetigkeitZeile> zeile(TaetigkeitZeile::Angebot angebot, std::function<void()> anhang = {})
    {
        return std::make_unique<TaetigkeitZeile>(
            TaetigkeitZeile::Bindung{[this] { return eintrag; },
                                     [this](const Taetigkeit& t) {
                                         eintrag = t;
                                         ++schreibvorgaenge;
                                     }},
            std::move(angebot), [this] { ++loeschungen; }, std::move(anhang));
    }

    // Entry titles of the menu, a "✓" in front of the one with the check mark.
    static QStringList markiert(const QMenu& menu)
    {
        QStringList out;
        // The mark is read from the action's "symbol" property, not from isChecked(), so a menu
        // built on checkable actions would look unmarked here.
        for (const QAction* a : menu.actions())
            out.append(a->isSeparator() ? QStringLiteral("—")
                                        : (a->property("symbol").toString() == u"checkmark" ? QStringLiteral("✓ ") : QString())
                                              + a->text());
        return out;
    }

    Person ich;
    Person ben;
    Taetigkeit eintrag;
    int schreibvorgaenge = 0;
    int loeschungen = 0;
};

TEST_F(ZeileTest, PersonMenuFollowsTheEntrysPersonAndTheOwnPerson)
{
    // A person may exist without a name: the button then shows an empty text, while the menu needs
    // something to click and says "(ohne Name)".
    const Person ohneName = person(QString());
    struct Fall {
        const char* name;
        std::optional<QUuid> personId;
        bool mitIchSelbst;
        QString label;
        QStringList menu;
    };
    // An id that no offered person has reads "wer?" just like no person at all, but "— wer —"
    // stays unmarked, because that entry stands for an empty personId and not for one that cannot
    // be resolved.
    const QUuid unbekannt = QUuid::createUuid();
    // "Mir zuweisen" and its separator lead the menu only if there is an own person and the entry
    // is not theirs yet. The third case lacks them for the second reason, the fourth for the
    // first.
    const std::vector<Fall> faelle{
        {"keine Person", std::nullopt, true, "wer?",
         {"Mir zuweisen", "—", "✓ — wer —", "Anna Berg", "Ben Kurz", "(ohne Name)"}},
        {"unbekannte Person", unbekannt, true, "wer?",
         {"Mir zuweisen", "—", "— wer —", "Anna Berg", "Ben Kurz", "(ohne Name)"}},
        {"ich selbst", ich.id, true, "Anna Berg", {"— wer —", "✓ Anna Berg", "Ben Kurz", "(ohne Name)"}},
        {"ohne eigene Person", ben.id, false, "Ben Kurz", {"— wer —", "Anna Berg", "✓ Ben Kurz", "(ohne Name)"}},
        {"leerer Name", ohneName.id, true, "",
         {"Mir zuweisen", "—", "— wer —", "Anna Berg", "Ben Kurz", "✓ (ohne Name)"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        eintrag.personId = fall.personId;
        // The parts of the offer are, in order, the persons, the own person, the billing types to
        // choose from and the types whose names can be shown.
        auto z = zeile({{ich, ben, ohneName}, fall.mitIchSelbst ? std::optional(ich) : std::nullopt, {}, {}});
        EXPECT_EQ(kind<QToolButton>(z, "personKnopf")->text(), fall.label);
        EXPECT_EQ(markiert(*kind<QMenu>(z, "personMenu")), fall.menu);
    }

    // "Mir zuweisen" writes the own id once and nothing else.
    eintrag.personId.reset();
    const Taetigkeit vorher = eintrag;
    auto z = zeile({{ich, ben}, ich, {}, {}});
    menuEintrag(*kind<QMenu>(z, "personMenu"), QStringLiteral("Mir zuweisen"))->trigger();
    // The counter needs no reset before this: the loop only built and read rows, so a 1 also
    // proves that building a row writes nothing.
    EXPECT_EQ(schreibvorgaenge, 1);
    EXPECT_EQ(eintrag.personId, ich.id);
    Taetigkeit erwartet = vorher;
    erwartet.personId = ich.id;
    EXPECT_EQ(eintrag, erwartet);
    EXPECT_EQ(kind<QToolButton>(z, "personKnopf")->text(), "Anna Berg");
    // Choosing "— wer —" empties the optional; it does not store a null id.
    menuEintrag(*kind<QMenu>(z, "personMenu"), QStringLiteral("— wer —"))->trigger();
    EXPECT_EQ(eintrag.personId, std::nullopt);
}

TEST_F(ZeileTest, BillingChipKeepsTypeAndFlagInStep)
{
    // The third value is the type's own billable flag. It is false for "Support & Wartung", which
    // is why choosing that type below turns a billable entry internal.
    const Abrechnungsart beratung{QUuid::createUuid(), QStringLiteral("Beratung"), true, false};
    const Abrechnungsart support{QUuid::createUuid(), QStringLiteral("Support & Wartung"), false, false};
    const Abrechnungsart alt{QUuid::createUuid(), QStringLiteral("Altvertrag"), false, true};

    // Without offered types the chip toggles and drops the type.
    eintrag.fakturierbar = false;
    eintrag.abrechnungsartId = support.id;
    auto toggle = zeile({{}, std::nullopt, {}, {beratung, support}});
    // With nothing to choose from there is no menu object at all, so a null pointer tells the
    // toggling chip from the one with a menu.
    EXPECT_EQ(toggle->abrechnungsMenu(), nullptr);
    EXPECT_EQ(toggle->abrechnungText(), "Support & Wartung");
    kind<Kapsel>(toggle, "abrechnungsChip")->click();
    EXPECT_TRUE(eintrag.fakturierbar);
    // The type has to go with the toggle: "Support & Wartung" is internal and would contradict the
    // flag, which has just become true.
    EXPECT_EQ(eintrag.abrechnungsartId, std::nullopt);
    EXPECT_EQ(toggle->abrechnungText(), "fakturierbar");
    EXPECT_EQ(kind<Kapsel>(toggle, "abrechnungsChip")->teile().front().role, Kit::Role::green);
    kind<Kapsel>(toggle, "abrechnungsChip")->click();
    EXPECT_EQ(toggle->abrechnungText(), "intern");
    EXPECT_EQ(kind<Kapsel>(toggle, "abrechnungsChip")->teile().front().role, Kit::Role::secondary);

    // A type the project no longer offers is still named, and nothing is checked.
    eintrag.fakturierbar = false;
    eintrag.abrechnungsartId = alt.id;
    auto menu = zeile({{}, std::nullopt, {beratung, support}, {beratung, support, alt}});
    EXPECT_EQ(menu->abrechnungText(), "Altvertrag");
    ASSERT_NE(menu->abrechnungsMenu(), nullptr);
    // Qt takes a single "&" in an action's text as a shortcut marker, so the menu doubles it. The
    // chip's text above keeps the single one.
    EXPECT_EQ(markiert(*menu->abrechnungsMenu()), (QStringList{"Beratung", "Support && Wartung"}));

    // Choosing an internal type on a billable entry changes both in one write.
    eintrag.fakturierbar = true;
    eintrag.abrechnungsartId.reset();
    // The entry was changed directly and not through the row, so the row has to read it again
    // before its menu is used.
    menu->aktualisieren();
    schreibvorgaenge = 0;
    menuEintrag(*menu->abrechnungsMenu(), QStringLiteral("Support && Wartung"))->trigger();
    // Two writes would leave a moment in which an internal type sits on a billable entry.
    EXPECT_EQ(schreibvorgaenge, 1);
    EXPECT_FALSE(eintrag.fakturierbar);
    EXPECT_EQ(eintrag.abrechnungsartId, support.id);
    EXPECT_EQ(markiert(*menu->abrechnungsMenu()), (QStringList{"Beratung", "✓ Support && Wartung"}));

    // An id in neither list reads by the flag.
    eintrag.abrechnungsartId = QUuid::createUuid();
    // The flag is false since the choice above, hence "intern". No aktualisieren() comes before
    // this, so the text has to follow the entry as it is when asked.
    EXPECT_EQ(menu->abrechnungText(), "intern");
}

TEST_F(ZeileTest, HoursFollowTheLocaleWhileTheQuestionPrintsAPoint)
{
    auto z = zeile({{}, std::nullopt, {}, {}});
    EXPECT_EQ(z->stundenFeld()->text(), "1,5");
    EXPECT_EQ(kindWennDa<QToolButton>(z, "anhangKnopf"), nullptr);

    z->stundenFeld()->setText(QStringLiteral("2,25"));
    // setText() does not emit editingFinished, the signal on which the row takes over the hours,
    // so the test sends it by hand.
    Q_EMIT z->stundenFeld()->editingFinished();
    EXPECT_DOUBLE_EQ(eintrag.stunden, 2.25);
    z->stundenFeld()->setText(QStringLiteral("zwei"));
    Q_EMIT z->stundenFeld()->editingFinished();
    EXPECT_DOUBLE_EQ(eintrag.stunden, 2.25) << "unreadable input keeps the value";
    EXPECT_EQ(z->stundenFeld()->text(), "2,25");

    // The date keeps its time of day; the note is written as typed.
    kind<QDateEdit>(z, "datumFeld")->setDate(QDate(2026, 7, 28));
    EXPECT_EQ(eintrag.datum, ortszeit("2026-07-28 14:00"));
    kind<QPlainTextEdit>(z, "notizFeld")->setPlainText(QStringLiteral("Review"));
    EXPECT_EQ(eintrag.notiz, "Review");

    // The question prints two decimals, "1,50 h", where the field showed "1,5" for the same value.
    // Its date is the 28th set through the field above.
    eintrag.stunden = 1.5;
    // The answer is set before the click because the question has been asked and answered by the
    // time click() returns.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    kind<QToolButton>(z, "loeschKnopf")->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, "Zeiteintrag verwerfen?");
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, "1,50 h vom 28. Juli 2026 werden gelöscht.");
    EXPECT_EQ(loeschungen, 0);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    kind<QToolButton>(z, "loeschKnopf")->click();
    // The row only calls back once confirmed; the cancelled click before it left the count at 0.
    EXPECT_EQ(loeschungen, 1);
}

// A date typed over the field, digit by digit, is taken once whole: "2" of
// "27" would move the entry to the 2nd, away from the list it is typed in.
TEST_F(ZeileTest, ATypedDateIsTakenWhole)
{
    const auto z = zeile({{}, std::nullopt, {}, {}});
    z->show();
    // A widget gets keyboard focus only in an active window, so typing has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(z.get()));
    auto* feld = kind<QDateEdit>(z, "datumFeld");
    feld->setFocus();
    // Selecting everything makes the first digit replace the old date instead of being inserted
    // into it.
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral("2"));
    EXPECT_EQ(schreibvorgaenge, 0);
    // With the "2" already typed the digits read 27 07 26, so 27 July 2026. The single write
    // counted below covers all six digits and the Return key.
    QTest::keyClicks(feld, QStringLiteral("70726"));
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(eintrag.datum, ortszeit("2026-07-27 14:00"));
    EXPECT_EQ(schreibvorgaenge, 1);
}

TEST_F(ZeileTest, AttachButtonOnlyWhenOffered)
{
    int angehaengt = 0;
    auto z = zeile({{}, std::nullopt, {}, {}}, [&] { ++angehaengt; });
    ASSERT_NE(kind<QToolButton>(z, "anhangKnopf"), nullptr);
    kind<QToolButton>(z, "anhangKnopf")->click();
    EXPECT_EQ(angehaengt, 1);
    // Attaching is left entirely to the callback; the row does not touch the entry for it.
    EXPECT_EQ(schreibvorgaenge, 0);
}

// A note that wraps once the row is narrowed shows all its lines: the field
// grows with the row's width, not only when the text changes.
TEST_F(ZeileTest, ANoteThatWrapsAfterANarrowingShowsAllItsLines)
{
    eintrag.notiz = QStringLiteral("Straße Konzept Konzept Straße Schulung Meilenstein Abnahme Übergabe");
    auto z = zeile({{}, std::nullopt, {}, {}});
    // heightForWidth() returns -1 for a widget whose height does not depend on its width; the size
    // hint stands in then.
    z->resize(900, z->heightForWidth(900) > 0 ? z->heightForWidth(900) : z->sizeHint().height());
    z->show();
    QCoreApplication::processEvents();
    auto* notiz = z->findChild<QPlainTextEdit*>();
    ASSERT_NE(notiz, nullptr);
    const int breit = notiz->height();

    // Only the width shrinks, from 900 to 260. The text stays the same, so growth of the field
    // must come from the resize.
    z->resize(260, z->height());
    QCoreApplication::processEvents();
    const int zeilen = notiz->document()->lineCount();
    // The note is one paragraph, so more than one line can only come from wrapping. Without
    // wrapping the height checks would prove nothing.
    ASSERT_GT(zeilen, 1);
    EXPECT_GE(notiz->height(), zeilen * notiz->fontMetrics().lineSpacing());
    EXPECT_GT(notiz->height(), breit);
}

} // namespace
} // namespace kx
