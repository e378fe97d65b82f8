#include "PoolFixture.h"

#include "base/Clock.h"
#include "ui/people/PersonAbwesenheitenSektion.h"
#include "ui/people/PersonSkillsSektion.h"
#include "ui/kit/ZahlFeld.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class PersonSektionenTest : public PoolFixture {
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        statik = {QUuid::createUuid(), u"Statik"_s};
        bim = {QUuid::createUuid(), u"BIM"_s};
        personen->setSkills({statik, bim});
        ada = person(u"Ada"_s);
        bert = person(u"Bert"_s);
        bert.skills = {{statik.id, 2}};
        personen->setPersonen({ada, bert});
        personen->save();
    }
    static QStringList menuTexte(const PersonSkillsSektion& s)
    {
        QStringList texte;
        for (QAction* a : s.zuordnenMenu()->menu()->actions())
            texte << a->text();
        return texte;
    }
    static QStringList zeilenNamen(const PersonSkillsSektion& s)
    {
        QStringList namen;
        for (const auto& z : s.zeilen())
            namen << z.widget->findChild<QLabel*>()->text();
        return namen;
    }
    static Date tag(int y, int m, int d) { return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(0, 0))); }

    Skill statik;
    Skill bim;
    Person ada;
    Person bert;
};

TEST_F(PersonSektionenTest, AssigningFromTheCatalogueAppendsLevelThreeUntilEverySkillIsHeld)
{
    PersonSkillsSektion s(*personen, ada.id);
    EXPECT_TRUE(s.zeilen().empty());
    EXPECT_EQ(menuTexte(s), (QStringList{u"Statik"_s, u"BIM"_s}));

    s.zuordnenMenu()->menu()->actions()[1]->trigger();
    EXPECT_EQ(gespeichert(ada.id).skills, (std::vector<SkillLevel>{{bim.id, 3}}));
    EXPECT_EQ(menuTexte(s), QStringList{u"Statik"_s});
    s.zuordnenMenu()->menu()->actions()[0]->trigger();
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"BIM"_s, u"Statik"_s})) << "appended, not sorted";
    EXPECT_FALSE(s.zuordnenMenu()->isEnabled()) << "every skill held";

    personen->setSkills({});
    EXPECT_FALSE(s.zuordnenMenu()->isEnabled()) << "empty catalogue";
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"?"_s, u"?"_s})) << "skills gone from the catalogue";
    EXPECT_EQ(personAufPlatte(ada.id)->skills.size(), 2u);
}

TEST_F(PersonSektionenTest, ANewSkillNameFindsOrCreatesTheCatalogueEntry)
{
    PersonSkillsSektion s(*personen, bert.id);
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
        s.neuerSkill()->setText(f.eingabe);
        EXPECT_EQ(s.neuKnopf()->isEnabled(), !f.eingabe.trimmed().isEmpty());
        QTest::keyClick(s.neuerSkill(), Qt::Key_Return);
        QStringList katalog;
        for (const Skill& k : personen->skills())
            katalog << k.name;
        EXPECT_EQ(katalog, f.katalog);
        EXPECT_EQ(gespeichert(bert.id).skills, f.skills);
        EXPECT_EQ(s.neuerSkill()->text(), f.feldDanach);
    }
    EXPECT_EQ(zeilenNamen(s), (QStringList{u"Statik"_s, u"BIM"_s}));

    s.neuerSkill()->setText(u" Vergabe "_s);
    s.neuKnopf()->click();
    ASSERT_EQ(personen->skills().size(), 3u);
    EXPECT_EQ(personen->skills()[2].name, u"Vergabe"_s);
    EXPECT_EQ(gespeichert(bert.id).skills.back(), (SkillLevel{personen->skills()[2].id, 3}));
    EXPECT_EQ(poolAufPlatte().skills.size(), 3u);
}

TEST_F(PersonSektionenTest, LevelsAndRemovalTouchOnlyThisPerson)
{
    personen->aendern(ada.id, [&](Person& p) { p.skills = {{statik.id, 4}, {bim.id, 7}}; });
    PersonSkillsSektion s(*personen, ada.id);
    ASSERT_EQ(s.zeilen().size(), 2u);
    EXPECT_EQ(s.zeilen()[0].stufen->checkedId(), 4);
    EXPECT_EQ(s.zeilen()[1].stufen->checkedId(), -1) << "a level outside 1 to 5 checks nothing";
    EXPECT_EQ(s.level(QUuid::createUuid()), 3) << "a missing entry reads 3";

    s.zeilen()[1].stufen->button(5)->click();
    EXPECT_EQ(gespeichert(ada.id).skills[1].level, 5);
    s.zeilen()[0].entfernen->click();
    EXPECT_EQ(gespeichert(ada.id).skills, (std::vector<SkillLevel>{{bim.id, 5}}));
    EXPECT_EQ(gespeichert(bert.id).skills, (std::vector<SkillLevel>{{statik.id, 2}}));
    EXPECT_EQ(personen->skills().size(), 2u) << "the catalogue stays";
    EXPECT_EQ(personAufPlatte(ada.id)->skills, (std::vector<SkillLevel>{{bim.id, 5}}));
}

TEST_F(PersonSektionenTest, AddingAPeriodStartsTodayForAWeekAndRowsFollowTheStart)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    PersonAbwesenheitenSektion s(*personen, ada.id);
    EXPECT_FALSE(s.leerText()->isHidden());
    EXPECT_EQ(s.leerText()->text(), u"Voll verfügbar — kein Urlaub / keine Freistellung eingetragen."_s);

    personen->aendern(ada.id, [&](Person& p) {
        p.verfuegbarkeit = {{.id = QUuid::createUuid(), .von = tag(2026, 4, 1), .bis = tag(2026, 4, 3), .art = Verfuegbarkeit::Art::krank},
                            {.id = QUuid::createUuid(), .von = tag(2026, 2, 1), .bis = tag(2026, 2, 2)},
                            {.id = QUuid::createUuid(), .von = tag(2026, 4, 1), .bis = tag(2026, 4, 9), .prozent = 50}};
    });
    s.hinzufuegenKnopf()->click();
    Clock::reset();
    const auto& liste = gespeichert(ada.id).verfuegbarkeit;
    ASSERT_EQ(liste.size(), 4u);
    const Verfuegbarkeit& neu = liste.back();
    EXPECT_EQ(neu.von.toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(neu.bis.toDateTime(), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    EXPECT_EQ(neu.prozent, 0);
    EXPECT_EQ(neu.art, Verfuegbarkeit::Art::urlaub);

    const auto reihe = [&] {
        std::vector<QUuid> ids;
        for (const auto& z : s.zeilen())
            ids.push_back(z.id);
        return ids;
    };
    EXPECT_TRUE(s.leerText()->isHidden());
    EXPECT_EQ(reihe(), (std::vector<QUuid>{liste[1].id, neu.id, liste[0].id, liste[2].id})) << "by start, ties stable";

    // Moving the first start behind the others moves its row, not the stored entry.
    const QUuid februar = liste[1].id;
    s.zeilen()[0].von->setDate(QDate(2026, 6, 1));
    EXPECT_EQ(reihe().back(), februar);
    EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[1].id, februar);
    EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[1].von.toDateTime().date(), QDate(2026, 6, 1));
}

TEST_F(PersonSektionenTest, PeriodFieldsStoreWhatIsEnteredAndRemoveOnlyTheirEntry)
{
    const QUuid eins = QUuid::createUuid(), zwei = QUuid::createUuid();
    personen->aendern(ada.id, [&](Person& p) {
        p.verfuegbarkeit = {{.id = eins, .von = tag(2026, 5, 4), .bis = tag(2026, 5, 8)},
                            {.id = zwei, .von = tag(2026, 7, 1), .bis = tag(2026, 7, 3)}};
    });
    PersonAbwesenheitenSektion s(*personen, ada.id);
    const auto& z = s.zeilen()[0];
    z.art->activated(3);
    EXPECT_EQ(z.art->itemText(3), u"Teilzeit/Freistellung"_s);
    z.bis->setDate(QDate(2026, 5, 1)); // before the start: stored as entered
    for (const auto& [eingabe, erwartet] : {std::pair{u"500"_s, 500}, {u"-50"_s, -50}, {u"viel"_s, -50}, {u""_s, -50}}) {
        SCOPED_TRACE(eingabe.toStdString());
        s.zeilen()[0].prozent->setText(eingabe);
        Q_EMIT s.zeilen()[0].prozent->editingFinished();
        EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[0].prozent, erwartet);
    }
    const Verfuegbarkeit gespeichertEins = gespeichert(ada.id).verfuegbarkeit[0];
    EXPECT_EQ(gespeichertEins.art, Verfuegbarkeit::Art::teilzeit);
    EXPECT_EQ(gespeichertEins.bis.toDateTime().date(), QDate(2026, 5, 1));

    s.zeilen()[1].entfernen->click();
    ASSERT_EQ(gespeichert(ada.id).verfuegbarkeit.size(), 1u);
    EXPECT_EQ(gespeichert(ada.id).verfuegbarkeit[0].id, eins);
    EXPECT_EQ(personAufPlatte(ada.id)->verfuegbarkeit, gespeichert(ada.id).verfuegbarkeit);
}

} // namespace
} // namespace kx::test
