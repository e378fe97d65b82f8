/*
 * Exercises the two sections of a person's page, the one for skills and the one for absences,
 * against a real people store. The fixture seeds a catalogue of two skills and the persons Ada and
 * Bert; each test opens a section on one person's id. It then either works the section's widgets,
 * found by object name, or changes the store directly, and compares three views of the result: the
 * rows on screen, the person in memory and the file on disk. Several tests also hold on to row
 * widgets, because a change has to refresh or move existing rows instead of building them anew.
 */
#include "PoolFixture.h"

#include "base/Clock.h"
#include "ui/people/PersonAbwesenheitenSection.h"
#include "ui/people/PersonSkillsSection.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class PersonSektionenTest : public PoolFixture {
protected:
    void SetUp() override
    {
        // Creates the store, so it has to run before the first use of personen.
        PoolFixture::SetUp();
        statik = {QUuid::createUuid(), u"Statik"_s};
        bim = {QUuid::createUuid(), u"BIM"_s};
        // Tests pick menu entries by position, so this order counts: Statik is 0 and BIM is 1.
        personen->setSkills({statik, bim});
        ada = person(u"Ada"_s);
        bert = person(u"Bert"_s);
        // Level 2 differs from the 3 that a newly assigned skill gets, so a test can tell a kept
        // level from a rewritten one.
        bert.skills = {{statik.id, 2}};
        personen->setPersonen({ada, bert});
        personen->save();
    }
    // Searches the whole tree below the widget and returns null when no child has that type and
    // name. Most callers use the result unchecked, so the object names are a contract between the
    // sections and these tests.
    template<class W = QWidget> static W* teil(const QWidget& s, const char* name)
    {
        return s.findChild<W*>(QString::fromLatin1(name));
    }
    static std::vector<QWidget*> zeilen(const PersonSkillsSection& s) { return teil<ZeilenListe>(s, "skillZeilen")->zeilen(); }
    // The buttons' ids are the levels themselves, so button(5) and checkedId() need no conversion.
    static QButtonGroup* stufen(QWidget* zeile) { return zeile->findChild<QButtonGroup*>(); }
    static std::vector<QWidget*> zeilen(const PersonAbwesenheitenSection& s)
    {
        return teil<ZeilenListe>(s, "abwesenheitZeilen")->zeilen();
    }
    // Reads the menu afresh on each call, because its entries change with every skill the person
    // gains.
    static QStringList menuTexte(const PersonSkillsSection& s)
    {
        QStringList texte;
        for (QAction* a : teil<QToolButton>(s, "zuordnen")->menu()->actions())
            texte << a->text();
        return texte;
    }
    // Takes the names from the row labels and not from the catalogue, so it also shows what stands
    // there for a skill the catalogue no longer has.
    static QStringList zeilenNamen(const PersonSkillsSection& s)
    {
        QStringList namen;
        for (QWidget* z : zeilen(s))
            namen << teil<QLabel>(*z, "name")->text();
        return namen;
    }
    // Midnight of the day in local time, the same form in which the section stores the start and
    // end of a new period.
    static Date tag(int y, int m, int d) { return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(0, 0))); }

    Skill statik;
    Skill bim;
    Person ada;
    Person bert;
};

TEST_F(PersonSektionenTest, AssigningFromTheCatalogueAppendsLevelThreeUntilEverySkillIsHeld)
{
    PersonSkillsSection s(*personen, ada.id);
    EXPECT_TRUE(zeilen(s).empty());
    EXPECT_EQ(menuTexte(s), (QStringList{u"Statik"_s, u"BIM"_s}));

    // Entry 1 is BIM. Once assigned it leaves the menu, so Statik moves up to position 0 for the
    // second trigger.
    teil<QToolButton>(s, "zuordnen")->menu()->actions()[1]->trigger();
    EXPECT_EQ(gespeichert(ada.id).skills, (std::vector<SkillLevel>{{bim.id, 3}}));
    EXPECT_EQ(menuTexte(s), QStringList{u"Statik"_s});
    teil<QToolButton>(s, "zuordnen")->menu()->actions()[0]->trigger();
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"BIM"_s, u"Statik"_s})) << "appended, not sorted";
    EXPECT_FALSE(teil<QToolButton>(s, "zuordnen")->isEnabled()) << "every skill held";

    // Emptying the catalogue leaves the person's entries alone: both rows stay, now with a
    // placeholder name, and the file still holds two skills.
    personen->setSkills({});
    EXPECT_FALSE(teil<QToolButton>(s, "zuordnen")->isEnabled()) << "empty catalogue";
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"?"_s, u"?"_s})) << "skills gone from the catalogue";
    EXPECT_EQ(personAufPlatte(ada.id)->skills.size(), 2u);
}

// The cases share one section and run in order, each on the state the one before left. BIM, added
// by the first, must therefore still be there with level 3 after the second and third.
TEST_F(PersonSektionenTest, ANewSkillNameFindsOrCreatesTheCatalogueEntry)
{
    PersonSkillsSection s(*personen, bert.id);
    // One input and what must hold after Return: the catalogue's names, Bert's skills and the text
    // left in the field.
    struct Fall {
        QString eingabe;
        QStringList katalog;
        std::vector<SkillLevel> skills;
        QString feldDanach;
    };
    const Fall faelle[] = {
        // other letter case and blanks: the catalogue skill, as the catalogue spells it
        {u"  bim\t"_s, {u"Statik"_s, u"BIM"_s}, {{statik.id, 2}, {bim.id, 3}}, QString()},
        // already held: no second entry, level kept, field emptied
        {u"statik"_s, {u"Statik"_s, u"BIM"_s}, {{statik.id, 2}, {bim.id, 3}}, QString()},
        // blanks only: nothing, the text stays
        {u"   "_s, {u"Statik"_s, u"BIM"_s}, {{statik.id, 2}, {bim.id, 3}}, u"   "_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe.toStdString());
        teil<QLineEdit>(s, "neuerSkill")->setText(f.eingabe);
        EXPECT_EQ(teil<QToolButton>(s, "neuKnopf")->isEnabled(), !f.eingabe.trimmed().isEmpty());
        // Return is pressed even when the button is disabled, so the key's path has to refuse a
        // blank name on its own.
        QTest::keyClick(teil<QLineEdit>(s, "neuerSkill"), Qt::Key_Return);
        QStringList katalog;
        for (const Skill& k : personen->skills())
            katalog << k.name;
        EXPECT_EQ(katalog, f.katalog);
        EXPECT_EQ(gespeichert(bert.id).skills, f.skills);
        EXPECT_EQ(teil<QLineEdit>(s, "neuerSkill")->text(), f.feldDanach);
    }
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"Statik"_s, u"BIM"_s}));

    // The button is the second way in. The blanks around the name are cut before it is stored.
    teil<QLineEdit>(s, "neuerSkill")->setText(u" Vergabe "_s);
    teil<QToolButton>(s, "neuKnopf")->click();
    // An assertion and not an expectation, since the next lines index the third entry.
    ASSERT_EQ(personen->skills().size(), 3u);
    EXPECT_EQ(personen->skills()[2].name, u"Vergabe"_s);
    // The id of the new skill is made during the call, so the expected value has to be read back
    // from the catalogue.
    EXPECT_EQ(gespeichert(bert.id).skills.back(), (SkillLevel{personen->skills()[2].id, 3}));
    EXPECT_EQ(poolAufPlatte().skills.size(), 3u);
}

TEST_F(PersonSektionenTest, LevelsAndRemovalTouchOnlyThisPerson)
{
    // Set before the section exists, so the rows are built from these values. Level 7 has no
    // button and leaves its row unchecked, for which QButtonGroup reports -1.
    EXPECT_TRUE(personen->aendern(ada.id, [&](Person& p) { p.skills = {{statik.id, 4}, {bim.id, 7}}; }));
    PersonSkillsSection s(*personen, ada.id);
    ASSERT_EQ(zeilen(s).size(), 2u);
    EXPECT_EQ(stufen(zeilen(s)[0])->checkedId(), 4);
    EXPECT_EQ(stufen(zeilen(s)[1])->checkedId(), -1) << "a level outside 1 to 5 checks nothing";
    EXPECT_EQ(s.level(QUuid::createUuid()), 3) << "a missing entry reads 3";

    // Choosing a level replaces the out-of-range 7, so such an entry can be mended from its row.
    stufen(zeilen(s)[1])->button(5)->click();
    EXPECT_EQ(gespeichert(ada.id).skills[1].level, 5);
    teil<QToolButton>(*zeilen(s)[0], "entfernen")->click();
    EXPECT_EQ(gespeichert(ada.id).skills, (std::vector<SkillLevel>{{bim.id, 5}}));
    // Bert holds Statik too, which shows that removing it from Ada works on her list only.
    EXPECT_EQ(gespeichert(bert.id).skills, (std::vector<SkillLevel>{{statik.id, 2}}));
    EXPECT_EQ(personen->skills().size(), 2u) << "the catalogue stays";
    EXPECT_EQ(personAufPlatte(ada.id)->skills, (std::vector<SkillLevel>{{bim.id, 5}}));
}

// A changed skill is shown in its own row; the rows of the others stay the same widgets.
TEST_F(PersonSektionenTest, AChangedSkillLeavesTheOtherRowsAlone)
{
    EXPECT_TRUE(personen->aendern(ada.id, [&](Person& p) { p.skills = {{statik.id, 4}, {bim.id, 2}}; }));
    PersonSkillsSection s(*personen, ada.id);
    // A QPointer turns null when its row is deleted. A rebuilt row that happens to get the same
    // address can therefore not pass for the old one.
    const QPointer<QWidget> statikZeile = zeilen(s)[0];
    const QPointer<QWidget> bimZeile = zeilen(s)[1];

    // BIM keeps its id and changes its name, while the next line changes only Statik's level. Each
    // change has to reach its row without replacing either widget.
    personen->setSkills({statik, {bim.id, u"BIM-Modellierung"_s}});
    EXPECT_TRUE(personen->aendern(ada.id, [&](Person& p) { p.skills[0].level = 1; }));
    ASSERT_EQ(zeilen(s).size(), 2u);
    EXPECT_EQ(zeilen(s)[0], statikZeile.data());
    EXPECT_EQ(zeilen(s)[1], bimZeile.data());
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"Statik"_s, u"BIM-Modellierung"_s}));
    EXPECT_EQ(stufen(zeilen(s)[0])->checkedId(), 1);

    // The id is in no catalogue, and the skill still gets a row, appended behind the other two.
    s.zuordnen(QUuid::createUuid());
    ASSERT_EQ(zeilen(s).size(), 3u);
    EXPECT_EQ(zeilen(s)[0], statikZeile.data()) << "an added skill leaves the rows before it";
    EXPECT_EQ(zeilen(s)[1], bimZeile.data());
}

TEST_F(PersonSektionenTest, AfterAddingAPeriodTheKeyboardPicksItsKind)
{
    // The period seeded here lies in 2030 and leaves its kind at the default. Before that date the
    // new period, which starts today, is shown above it but stored behind it, so screen order and
    // stored order differ.
    EXPECT_TRUE(personen->aendern(ada.id, [&](Person& p) {
        p.verfuegbarkeit = {{.id = QUuid::createUuid(), .von = tag(2030, 2, 1), .bis = tag(2030, 2, 2)}};
    }));
    PersonAbwesenheitenSection s(*personen, ada.id);
    s.show();
    s.activateWindow();
    // Without an active window QApplication::focusWidget() is null and the keys would have no
    // receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    // Sends a real press and release and then runs the event loop, so that a focus change posted
    // for later has taken place before the keys are typed.
    QTest::mouseClick(teil<QToolButton>(s, "hinzufuegen"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    // The letters go to whatever has the focus. The new entry becomes krank only if that is the
    // kind field of its row.
    QTest::keyClicks(QApplication::focusWidget(), u"Krank"_s);
    const auto& liste = gespeichert(ada.id).verfuegbarkeit;
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].art, Verfuegbarkeit::Art::urlaub) << "the other period stays as it was";
    EXPECT_EQ(liste[1].art, Verfuegbarkeit::Art::krank);
}

TEST_F(PersonSektionenTest, AddingAPeriodStartsTodayForAWeekAndRowsFollowTheStart)
{
    // The time of day is set on purpose: from 5 March 14:30 the new period must start on 5 March
    // 0:00 and end seven days later, on 12 March 0:00.
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    PersonAbwesenheitenSection s(*personen, ada.id);
    // Asks isHidden() because this section is never shown, and isVisible() would be false for the
    // label in any case.
    EXPECT_FALSE(teil<QLabel>(s, "leer")->isHidden());
    EXPECT_EQ(teil<QLabel>(s, "leer")->text(), u"Voll verfügbar — kein Urlaub / keine Freistellung eingetragen."_s);

    // Stored out of order, and with two periods that both start on 1 April, to test the sorting
    // and its ties.
    EXPECT_TRUE(personen->aendern(ada.id, [&](Person& p) {
        p.verfuegbarkeit = {{.id = QUuid::createUuid(), .von = tag(2026, 4, 1), .bis = tag(2026, 4, 3), .art = Verfuegbarkeit::Art::krank},
                            {.id = QUuid::createUuid(), .von = tag(2026, 2, 1), .bis = tag(2026, 2, 2)},
                            {.id = QUuid::createUuid(), .von = tag(2026, 4, 1), .bis = tag(2026, 4, 9), .prozent = 50}};
    }));
    teil<QToolButton>(s, "hinzufuegen")->click();
    // Reset before the first assertion that can leave the test, so the fixed time does not reach
    // other tests.
    Clock::reset();
    const auto& liste = gespeichert(ada.id).verfuegbarkeit;
    ASSERT_EQ(liste.size(), 4u);
    const Verfuegbarkeit& neu = liste.back();
    EXPECT_EQ(neu.von.toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(neu.bis.toDateTime(), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    EXPECT_EQ(neu.prozent, 0);
    EXPECT_EQ(neu.art, Verfuegbarkeit::Art::urlaub);

    // Identifies the rows by the id each one carries as a property, in the order shown.
    const auto reihe = [&] {
        std::vector<QUuid> ids;
        for (QWidget* z : zeilen(s))
            ids.push_back(z->property("verfuegbarkeitId").toUuid());
        return ids;
    };
    EXPECT_TRUE(teil<QLabel>(s, "leer")->isHidden());
    // The starts are 1 April, 1 February, 1 April and 5 March as stored, so the rows show entries
    // 1, 3, 0, 2.
    EXPECT_EQ(reihe(), (std::vector<QUuid>{liste[1].id, neu.id, liste[0].id, liste[2].id})) << "by start, ties stable";

    // Moving the first start behind the others moves its row, not the stored entry.
    const QUuid februar = liste[1].id;
    const QPointer<QWidget> februarZeile = zeilen(s)[0];
    const QPointer<QWidget> zweite = zeilen(s)[1];
    // The new start lies behind both April periods, which makes the row the last. It also lies
    // after the period's own end of 2 February and is accepted all the same.
    teil<QDateEdit>(*februarZeile, "von")->setDate(QDate(2026, 6, 1));
    EXPECT_EQ(reihe().back(), februar);
    EXPECT_EQ(zeilen(s).back(), februarZeile.data()) << "the row moves, it is not made anew";
    EXPECT_EQ(zeilen(s)[0], zweite.data()) << "the other rows stay";
    EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[1].id, februar);
    EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[1].von.toDateTime().date(), QDate(2026, 6, 1));
}

TEST_F(PersonSektionenTest, PeriodFieldsStoreWhatIsEnteredAndRemoveOnlyTheirEntry)
{
    const QUuid eins = QUuid::createUuid(), zwei = QUuid::createUuid();
    EXPECT_TRUE(personen->aendern(ada.id, [&](Person& p) {
        p.verfuegbarkeit = {{.id = eins, .von = tag(2026, 5, 4), .bis = tag(2026, 5, 8)},
                            {.id = zwei, .von = tag(2026, 7, 1), .bis = tag(2026, 7, 3)}};
    }));
    PersonAbwesenheitenSection s(*personen, ada.id);
    QWidget* z = zeilen(s)[0];
    auto* art = teil<QComboBox>(*z, "art");
    // Emitting the signal by hand does not itself change the current index, so the stored kind has
    // to come from the index the signal carries.
    art->activated(3);
    EXPECT_EQ(art->itemText(3), u"Teilzeit/Freistellung"_s);
    teil<QDateEdit>(*z, "bis")->setDate(QDate(2026, 5, 1)); // before the start: stored as entered
    // Numbers are stored without a limit, so 500 and -50 both pass, and a percent sign may follow.
    // Input that is no such number leaves the last value, which is why every case after -50 still
    // expects -50.
    for (const auto& [eingabe, erwartet] : {std::pair{u"500"_s, 500}, {u"50 %"_s, 50}, {u"-50"_s, -50}, {u"viel"_s, -50}, {u"%"_s, -50},
                                         {u"50 €"_s, -50}, {u""_s, -50}}) {
        SCOPED_TRACE(eingabe.toStdString());
        auto* prozent = teil<ZahlFeld>(*zeilen(s)[0], "prozent");
        prozent->setText(eingabe);
        // setText() does not emit editingFinished, the signal on which the field's value is
        // stored.
        Q_EMIT prozent->editingFinished();
        EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[0].prozent, erwartet);
    }
    // Taken after all the percent entries, to show that they left the kind and the end date
    // written earlier untouched.
    const Verfuegbarkeit gespeichertEins = gespeichert(ada.id).verfuegbarkeit[0];
    EXPECT_EQ(gespeichertEins.art, Verfuegbarkeit::Art::teilzeit);
    EXPECT_EQ(gespeichertEins.bis.toDateTime().date(), QDate(2026, 5, 1));

    // Row 1 is the July period, since rows are ordered by start. Only the entry eins may remain,
    // in memory and on disk.
    teil<QToolButton>(*zeilen(s)[1], "entfernen")->click();
    ASSERT_EQ(gespeichert(ada.id).verfuegbarkeit.size(), 1u);
    EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[0].id, eins);
    EXPECT_EQ(personAufPlatte(ada.id)->verfuegbarkeit, gespeichert(ada.id).verfuegbarkeit);
}

} // namespace
} // namespace kx::test
